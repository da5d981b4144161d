#include "platform/core/Layers.h"

#include <array>

namespace tt {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names{"Default", "UI"};
    return names;
}
}  // namespace

int Layers::Index(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    for (int i = 0; i < 32; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    return -1;
}

const std::string& Layers::Name(int index) {
    static const std::string none;
    return (index >= 0 && index < 32) ? Names()[index] : none;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = Index(n);
        if (i >= 0) mask |= (1u << i);
    }
    return mask;
}

}  // namespace tt
