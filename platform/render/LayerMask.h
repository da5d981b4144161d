// LayerMask: a set of layers, by which a camera chooses what it draws. Content writes it as a
// list of layer names (["Default", "UnderWater"]) or "Everything" / "Nothing"; code builds it
// from names:
//   camera->cullingMask = LayerMask::Everything().Without("AboveWater");
// Depends on: Layers, Reflect.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/content/Reflect.h"

namespace tt {

struct LayerMask {
    uint32_t bits = ~0u;  // bit i set: layer i is in the set

    static LayerMask Everything() { return {~0u}; }
    static LayerMask Nothing() { return {0u}; }
    static LayerMask Of(std::initializer_list<std::string_view> names);
    LayerMask With(std::string_view layer) const;
    LayerMask Without(std::string_view layer) const;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

template <> struct Codec<LayerMask> {
    static void Read(const Json& j, LayerMask& out, LoadContext& ctx);
    static OrderedJson Write(const LayerMask& mask);
    static std::string Expected() { return "a list of layer names, \"Everything\" or \"Nothing\""; }
};

}  // namespace tt
