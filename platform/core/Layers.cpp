/*
 * Maps layer names to fixed slots in one process-wide table and turns names into culling bits.
 * Declare fills the slots after the two built-in ones without gaps, and unused slots hold empty
 * names. Index, Name, Names and Mask all read that table, so an index or mask taken before a new
 * Declare may stand for another layer afterwards.
 */
#include "platform/core/Layers.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"

namespace tt {
namespace {

constexpr int kEngineLayers = 2;  // "Default" and "UI"

std::array<std::string, Layers::kCount>& Table() {
    static std::array<std::string, Layers::kCount> names{"Default", "UI"};
    return names;
}

}  // namespace

std::string Layers::Declare(const std::vector<std::string>& names) {
    // Built aside and moved into place only after every name has passed, so an early return leaves
    // the current table untouched.
    std::array<std::string, kCount> table{"Default", "UI"};
    if (names.size() > static_cast<size_t>(kCount - kEngineLayers))
        return std::to_string(names.size()) + " layers, but only " + std::to_string(kCount - kEngineLayers) +
               " fit beside \"Default\" and \"UI\"";
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) return "layer " + std::to_string(i) + " has no name";
        if (std::find(table.begin(), table.end(), name) != table.end())
            return "layer \"" + name + "\" is declared twice (\"Default\" and \"UI\" are always there)";
        // The first declared name gets index 2, and a full list of 30 ends at index 31.
        table[kEngineLayers + i] = name;
    }
    Table() = std::move(table);
    return "";
}

int Layers::Index(std::string_view name) {
    // Without this check an empty name would match the first unused slot and return its index.
    if (name.empty()) return -1;
    const auto& names = Table();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::Name(int index) {
    static const std::string none;
    return (index >= 0 && index < kCount) ? Table()[index] : none;
}

std::vector<std::string> Layers::Names() {
    std::vector<std::string> out;
    for (const std::string& name : Table())
        if (!name.empty()) out.push_back(name);
    return out;
}

std::string Layers::NotDeclared(std::string_view name) {
    std::string out = "no layer \"" + std::string(name) + "\" is declared (the layers are";
    const char* separator = " ";
    for (const std::string& declared : Names()) {
        out += separator + ("\"" + declared + "\"");
        separator = ", ";
    }
    return out + ")";
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = Index(n);
        // "Default" and "UI" together give 1 | 2 = 3. The unsigned 1 keeps the shift valid for
        // index 31.
        if (i >= 0) mask |= (1u << i);
        else Log::Error(NotDeclared(n));
    }
    return mask;
}

}  // namespace tt
