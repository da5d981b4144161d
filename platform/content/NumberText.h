// NumberText: a number written as text (an operation's argument, a command-line value, a script
// word), read whole with std::from_chars: nothing throws, nothing is left over, nothing wraps.
//   int n; if (!ParseNumberText("42", n)) ...
// Depends on: nothing but the standard library.
#pragma once
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace tt {

// True when all of `text` is one number of type N: within N's range (no sign for unsigned
// types), and for floating point finite ("nan", "inf" and "1e400" are not). A leading '+' is
// allowed before digits.
template <class N> bool ParseNumberText(std::string_view text, N& out) {
    static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace tt
