// PathEvent: a place along a path that calls an operation by name when a follower passes it
// (the speed-up stretch, the last jump, the arrival...). Authored on the path component:
//   "events": [{"fraction": 0.5, "operation": "LevelPrefab.Accelerate"},
//              {"distance": 412, "operation": "LevelPrefab.LastJump"}]
// Exactly one of fraction (0..1 of the path's length) and distance (units from the start) is given.
// Depends on: content (Reflect, Operations).
#pragma once
#include "platform/content/Operations.h"
#include "platform/content/Reflect.h"

namespace tt {

struct PathEvent {
    float fraction = -1.0f;  // where, as a part 0..1 of the path's length; -1 when `distance` says it
    float distance = -1.0f;  // where, in units from the path's start; -1 when `fraction` says it
    OperationRef operation;  // what to call; the follower's object is the caller

    // The distance from the path's start for a path of `length`.
    float DistanceOn(float length) const { return distance >= 0.0f ? distance : fraction * length; }

    static void Reflect(Fields<PathEvent>& f) {
        f.Field("fraction", &PathEvent::fraction).Field("distance", &PathEvent::distance).Field("operation", &PathEvent::operation);
    }
};

// Reads the declared fields, then checks that the place is given once and sensibly.
template <> struct Codec<PathEvent> {
    static void Read(const Json& j, PathEvent& out, LoadContext& ctx);
    static OrderedJson Write(const PathEvent& e) { return WriteFields(FieldsOf<PathEvent>(), &e); }
    static std::string Expected() { return "a path event {\"fraction\" or \"distance\", \"operation\"}"; }
};

}  // namespace tt
