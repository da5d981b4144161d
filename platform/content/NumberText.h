// NumberText: a number written as text (an operation's argument, a command-line value, a script
// word), read whole with std::from_chars: nothing throws, nothing is left over, nothing wraps.
//   int n; if (!ParseNumberText("42", n)) ...
// Depends on: nothing but the standard library.
#pragma once
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt {

namespace detail {
// from_chars for floating point where the standard library has it; the browser build's libc++
// reads only integers that way, so there strtod reads a copy under from_chars' rules (no
// leading space, no hexadecimal, the whole text, nothing out of range).
template <class N> bool ReadFloatingText(std::string_view text, N& value) {
#if defined(__cpp_lib_to_chars)
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
#else
    if (std::isspace(static_cast<unsigned char>(text[0])) || text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long double read = std::strtold(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    value = static_cast<N>(read);
    return true;
#endif
}
}  // namespace detail

// True when all of `text` is one number of type N: within N's range (no sign for unsigned
// types), and for floating point finite ("nan", "inf" and "1e400" are not). A leading '+' is
// allowed before digits.
template <class N> bool ParseNumberText(std::string_view text, N& out) {
    static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    N value{};
    if constexpr (std::is_floating_point_v<N>) {
        if (!detail::ReadFloatingText(text, value) || !std::isfinite(value)) return false;
    } else {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) return false;
    }
    out = value;
    return true;
}

}  // namespace tt
