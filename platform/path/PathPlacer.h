// PathPlacer: places objects along a PathSpline by distance and sideways offset, so a level is
// authored in the path's own terms ("40 units in, 3 to the right") instead of world coordinates,
// and stays right when the path is reshaped. Placement happens once, at creation, so every
// object stands in place before the first frame (and before its own components wake: a placed
// child or copy is moved before it activates).
//
//   "path"        the PathSpline to place on; left out, the nearest one is used: on this object
//                 or a child of it, else on the parent or a child of the parent, and so on up
//   "distance"    units along the path of the first place, from its start (or, with "fromEnd":
//                 true, back from its end, so a finish sits at the end however long the path is)
//   "offset"      [x, y] in the path's frame at that place: x to the right, y up
//   "layout"      "Self": this object goes there (a component that reads its object's position
//                 as it is enabled should come after the placer; tweens read theirs when they first
//                 advance, so a template instance with its own bobbing can take a placer too);
//                 "Row": this object's children, in sibling order, are spaced along the path;
//                 "Arc": as a row, with heights raised on an arc (a jump line of pearls)
//   "spacing"     Row, Arc: units along the path from one item to the next
//   "offsetStep"  Row, Arc: [x, y] added to the offset from one item to the next (a slanted line)
//   "arcHeight"   Arc: extra height at the middle of the arc, falling to 0 at the first and last
//                 item (a half sine over the items)
//   "item", "count"  Row, Arc: a template of which `count` copies (at most kMaxCount) are made as children (after
//                 any authored ones), each created at its place
//   "heightMode"  "Path": y of the offset is up in the path's frame; "World": y is a world height
//                 (and so are offsetStep's y and arcHeight), for things standing on the sea floor
//                 whatever the path does above it
//   "alignToPath" true: each placed object takes the path's heading and frame as its rotation
//                 (its own rotation is replaced: turn a model inside it with a child; with the
//                 World height mode only the heading, so it stays upright); false: rotations stay
//                 as authored (copies take this object's rotation)
//
//   { "name": "PearlLine", "components": [{ "type": "PathPlacer", "layout": "Row",
//     "item": "templates/pickups/pearl.json", "count": 6, "distance": 120, "spacing": 3,
//     "offset": [-4, 0.5], "offsetStep": [1.6, 0] }] }
// Depends on: core, content (Reflect, Template), PathSpline.
#pragma once
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/path/PathSpline.h"

namespace tt {

enum class PlacementLayout { Self, Row, Arc };
template <> struct EnumNames<PlacementLayout> {
    static constexpr std::array names{"Self", "Row", "Arc"};
};

enum class HeightMode { Path, World };
template <> struct EnumNames<HeightMode> {
    static constexpr std::array names{"Path", "World"};
};

// Where one item goes: a world position and, when aligned, the path's frame there.
struct Placement {
    glm::vec3 position{0.0f};        // on the path plus the offset
    glm::quat rotation{1, 0, 0, 0};  // facing along the path, with the path's up
    float distance = 0.0f;           // units from the path's start, after clamping
    bool onPath = true;              // false when the wanted distance fell off either end
};

class PathPlacer : public Component {
public:
    Handle<PathSpline> path;                        // the path to place on; empty: the nearest one
    float distance = 0.0f;                          // first place: units along the path
    bool fromEnd = false;                           // `distance` counts back from the path's end
    glm::vec2 offset{0.0f};                         // across the path at the first place: x right, y up
    PlacementLayout layout = PlacementLayout::Self; // this object, or its children in a row or arc
    float spacing = 2.0f;                           // units along the path between items
    glm::vec2 offsetStep{0.0f};                     // offset change from one item to the next
    float arcHeight = 0.0f;                         // Arc: extra height at the middle item
    AssetRef<Template> item;                        // template copied `count` times as children
    int count = 0;                                  // copies of `item` to make
    HeightMode heightMode = HeightMode::Path;       // offset y: up from the path, or a world height
    bool alignToPath = true;                        // placed objects face along the path

    static constexpr int kMaxCount = 1000;  // copies one placer makes at most: a long row is a few dozen

    static void Reflect(Fields<PathPlacer>& f);

    // The path placed on: `path`, or the nearest one found above (nullptr when there is none).
    PathSpline* FindPath() const;
    // Where item `index` of `total` goes on `on`.
    Placement PlacementOf(const PathSpline& on, int index, int total) const;
    // Makes the copies (the first time) and moves every placed object to its place. Creation
    // calls it; tools call it on content built without moments.
    void Apply();

    void Awake() override { Apply(); }

private:
    void Put(GameObject& object, const Placement& where) const;

    bool copiesMade_ = false;  // `count` copies of `item` exist; Apply makes them only once
};

}  // namespace tt
