// Layers: the project's named layers (up to 32), by which cameras cull. Index 0 is "Default".
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tt {

class Layers {
public:
    // The index of a layer name, registering it on first use; -1 once all 32 are taken.
    static int Index(std::string_view name);
    // The name of an index ("" for an unused one).
    static const std::string& Name(int index);
    // A culling mask with the bit of each named layer set.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace tt
