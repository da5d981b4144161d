// Toast: a short message on a coloured plate over everything else. A text longer than 55
// characters shows its first 55 followed by "..."; the toast fades in over 0.3 s, stays for
// its duration, fades out over 0.3 s; a new toast replaces the one on show (continuing from
// the alpha already on screen, so it does not flicker). Runs on unscaled time and survives
// scene loads. Every request is recorded in the journal channel "toasts".
//   Toast::Show("Not Enough Pearls!", 3, ToastColor::Red);
// Depends on: Journal, Font, TextLayout, Shapes, DrawList2D.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/content/ReflectFwd.h"
#include "platform/render/DrawList2D.h"

namespace tt {

enum class ToastColor { Black, Red, Purple, Magenta, Blue, Green, Yellow, Orange };
template <> struct EnumNames<ToastColor> {
    static constexpr std::array names{"Black", "Red", "Purple", "Magenta", "Blue", "Green", "Yellow", "Orange"};
};

class Toast {
public:
    static constexpr size_t kMaxCharacters = 55;  // longer texts are cut
    static constexpr float kFadeSeconds = 0.3f;   // fade in, and again fade out

    static void Show(std::string_view text, float seconds, ToastColor color = ToastColor::Black);
    // The text as the toast shows it.
    static std::string Cut(std::string_view text);
    static Color PlateColor(ToastColor color);

    // Advances the toast's clock (the UI system calls it every frame).
    static void Advance(float unscaledSeconds);
    static bool visible();
    static float alpha();
    static const std::string& text();
    static ToastColor color();
    // Adds the plate and its text, when visible.
    static void Emit(DrawList2D& out);
    // Removes the toast on show (tests, start-up).
    static void Clear();
};

}  // namespace tt
