/*
 * Reads a path event from JSON over fresh defaults, then checks that its place and operation are
 * usable.
 */
#include "platform/path/PathEvent.h"

namespace tt {

void Codec<PathEvent>::Read(const Json& j, PathEvent& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected " + Expected());
    // Clears whatever a reused object held, so a key left out of the JSON keeps its "not given"
    // marker.
    out = PathEvent{};
    ReadFields(FieldsOf<PathEvent>(), j, &out, ctx);
    // -1 is the "not given" default of both.
    bool hasFraction = out.fraction != -1.0f;
    bool hasDistance = out.distance != -1.0f;
    // Equal flags cover both mistakes at once: neither place given, or both.
    if (hasFraction == hasDistance) ctx.Fail("a path event needs exactly one of \"fraction\" and \"distance\"");
    if (hasFraction && (out.fraction < 0.0f || out.fraction > 1.0f)) {
        PathScope scope(ctx, "fraction");
        ctx.Fail("expected a fraction from 0 to 1");
    }
    if (hasDistance && out.distance < 0.0f) {
        PathScope scope(ctx, "distance");
        ctx.Fail("expected a distance of 0 or more");
    }
    if (!out.operation) ctx.Fail("a path event needs an \"operation\"");
}

}  // namespace tt
