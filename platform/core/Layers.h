// Layers: the project's named layers (up to 32), by which cameras cull. Index 0 is "Default" and
// 1 is "UI", the engine's own; the others are declared by the content (the build list's
// "layers"), so a name the content has not declared is an error where it is read, not a new
// layer that no camera sees.
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class Layers {
public:
    static constexpr int kCount = 32;

    // Replaces the declared layers with `names`, after the engine's own two, in that order.
    // Returns "" or what is wrong (an empty or repeated name, more than 32 layers); when
    // something is, the layers stay as they were.
    static std::string Declare(const std::vector<std::string>& names);
    // The index of a declared layer name; -1 for any other name.
    static int Index(std::string_view name);
    // The name of an index ("" for an undeclared one).
    static const std::string& Name(int index);
    // The declared names, by index.
    static std::vector<std::string> Names();
    // Why `name` cannot be used: it is not declared; the message lists the layers that are.
    static std::string NotDeclared(std::string_view name);
    // A culling mask with the bit of each named layer set; a name not declared sets no bit and
    // logs an error (the code names a layer the content does not have).
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace tt
