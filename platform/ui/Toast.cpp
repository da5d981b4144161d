/*
 * Shows one short message at a time over the whole window. A single shared ToastState holds it:
 * Show replaces whatever is there, Advance ages it, and AlphaAt derives the opacity from its age,
 * so no separate fade state exists. Emit reads that state and draws a shadow, a plate sized to the
 * text and the text itself. Without calls to Advance a new toast stays at its starting opacity.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <memory>

#include "platform/core/Journal.h"
#include "platform/core/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace tt {
namespace {

struct ToastState {
    bool active = false;     // a toast is on show or fading
    std::string text;        // as shown (already cut)
    ToastColor color = ToastColor::Black;
    float seconds = 0.0f;    // time at full alpha
    float elapsed = 0.0f;    // since its fade-in began
};

ToastState& State() {
    static ToastState state;
    return state;
}

// The age runs through fade-in, hold and fade-out, with both fades lasting kFadeSeconds. Half a
// fade after the start gives 0.5, and so does half a fade after the hold ends.
float AlphaAt(const ToastState& s) {
    if (!s.active) return 0.0f;
    if (s.elapsed < Toast::kFadeSeconds) return s.elapsed / Toast::kFadeSeconds;
    float out = s.elapsed - Toast::kFadeSeconds - s.seconds;
    if (out <= 0.0f) return 1.0f;
    return std::max(0.0f, 1.0f - out / Toast::kFadeSeconds);
}

// Look, in reference units (1080 x 1920 portrait), scaled like an expanding canvas.
constexpr float kTextSize = 46.0f;
constexpr float kMaxTextWidth = 860.0f;
constexpr float kPadX = 48.0f, kPadY = 30.0f;
constexpr float kCentreY = 0.8f;  // of the window height

// The sprite is static because emitted quads keep a pointer to its image. Dereferencing relies on
// GenerateShape knowing "rounded".
const Sprite& PlateSprite() {
    static const Sprite plate = *GenerateShape("rounded");
    return plate;
}

}  // namespace

std::string Toast::Cut(std::string_view text) {
    size_t bytes = Utf8PrefixBytes(text, kMaxCharacters);
    if (bytes >= text.size()) return std::string(text);
    // The dots come on top of kMaxCharacters, so cut text is slightly longer than the limit.
    return std::string(text.substr(0, bytes)) + "...";
}

Color Toast::PlateColor(ToastColor color) {
    switch (color) {
        case ToastColor::Black: return {0.12f, 0.12f, 0.14f, 1.0f};
        case ToastColor::Red: return {0.88f, 0.22f, 0.24f, 1.0f};
        case ToastColor::Purple: return {0.52f, 0.27f, 0.78f, 1.0f};
        case ToastColor::Magenta: return {0.86f, 0.2f, 0.62f, 1.0f};
        case ToastColor::Blue: return {0.2f, 0.46f, 0.9f, 1.0f};
        case ToastColor::Green: return {0.2f, 0.68f, 0.34f, 1.0f};
        case ToastColor::Yellow: return {0.98f, 0.8f, 0.16f, 1.0f};
        case ToastColor::Orange: return {0.97f, 0.55f, 0.14f, 1.0f};
    }
    // Reached only by a value outside the enum.
    return Color::Black();
}

void Toast::Show(std::string_view text, float seconds, ToastColor color) {
    auto& s = State();
    std::string shown = Cut(text);
    // Records the text after cutting, but the seconds as passed, before negative values become 0.
    Journal::Record("toasts", {{"text", shown}, {"seconds", seconds}, {"color", EnumNames<ToastColor>::names[static_cast<size_t>(color)]}});
    // Continue from what is on screen: a toast replacing a shown one starts fully visible.
    float startAlpha = AlphaAt(s);
    s.active = true;
    s.text = std::move(shown);
    s.color = color;
    s.seconds = std::max(0.0f, seconds);
    // Inverts the fade-in: an opacity of 0.4 becomes an age of 0.4 fades, so nothing jumps. The
    // opacity has to be read before the fields above change, since it depends on the old duration.
    s.elapsed = startAlpha * kFadeSeconds;
}

void Toast::Advance(float unscaledSeconds) {
    auto& s = State();
    if (!s.active) return;
    // Negative time is ignored, so a toast never grows younger.
    s.elapsed += std::max(0.0f, unscaledSeconds);
    // Only the flag is cleared; text() and color() keep reporting the last toast until Show or
    // Clear.
    if (s.elapsed >= s.seconds + 2.0f * kFadeSeconds) s.active = false;
}

bool Toast::visible() { return AlphaAt(State()) > 0.0f; }
float Toast::alpha() { return AlphaAt(State()); }
const std::string& Toast::text() { return State().text; }
ToastColor Toast::color() { return State().color; }
void Toast::Clear() { State() = ToastState{}; }

void Toast::Emit(DrawList2D& out) {
    const auto& s = State();
    float a = AlphaAt(s);
    const Font* font = Font::Default().get();
    if (a <= 0.0f || !font || Screen::width <= 0 || Screen::height <= 0) return;
    // The smaller ratio keeps the design inside the window: 1920 x 1080 gives min(1.78, 0.5625) =
    // 0.5625.
    float scale = std::min(static_cast<float>(Screen::width) / 1080.0f, static_cast<float>(Screen::height) / 1920.0f);

    // Measure the wrapped text in pixels, then size the plate around it.
    TextStyle style;
    style.size = kTextSize * scale;
    style.wrap = true;
    style.vertical = VAlign::Top;
    float boxWidth = kMaxTextWidth * scale;
    TextLayout layout;
    // This pass is for the extent alone; its glyphs are replaced by the second layout. The zero
    // box height does no harm because shrinking is off.
    LayoutText(*font, s.text, style, {0.0f, 0.0f}, {boxWidth, 0.0f}, 1.0f, layout);
    glm::vec2 pad = glm::vec2(kPadX, kPadY) * scale;
    glm::vec2 plate = layout.extent + 2.0f * pad;
    glm::vec2 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * kCentreY};
    glm::vec2 topLeft = centre - plate * 0.5f;

    const Sprite& sprite = PlateSprite();
    auto sliced = [&](glm::vec2 lo, glm::vec2 size, Color c) {
        // The plate's corners stay round at any size: nine pieces, corner radius in pixels.
        float border = std::min({sprite.border.x * scale, size.x * 0.5f, size.y * 0.5f});
        // The slice border as a share of the image, 48 / 128 = 0.375, while the border on screen
        // is capped at half the plate so opposite corners cannot overlap.
        float b = sprite.border.x / static_cast<float>(sprite.image.width);
        float xs[4] = {lo.x, lo.x + border, lo.x + size.x - border, lo.x + size.x};
        float ys[4] = {lo.y, lo.y + border, lo.y + size.y - border, lo.y + size.y};
        float uv[4] = {0.0f, b, 1.0f - b, 1.0f};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                out.AddRect({xs[k], ys[r]}, {xs[k + 1] - xs[k], ys[r + 1] - ys[r]}, c, &sprite.image, {uv[k], uv[r]},
                            {uv[k + 1], uv[r + 1]});
    };
    // The shadow goes in before the plate so that it lies underneath, 6 reference units lower.
    sliced(topLeft + glm::vec2(0.0f, 6.0f * scale), plate, {0.0f, 0.0f, 0.0f, 0.25f * a});
    Color plateColor = PlateColor(s.color);
    plateColor.a = 0.95f * a;
    sliced(topLeft, plate, plateColor);

    // The same box width keeps the same line breaks; each line is centred on the screen.
    style.vertical = VAlign::Middle;
    // The box height is the measured extent, so centring vertically places the capitals in the
    // middle of the plate.
    LayoutText(*font, s.text, style, {centre.x - boxWidth * 0.5f, topLeft.y + pad.y}, {boxWidth, layout.extent.y}, 1.0f,
               layout);
    // Yellow is the one plate light enough to need dark ink.
    Color ink = s.color == ToastColor::Yellow ? Color{0.24f, 0.17f, 0.04f, a} : Color{1.0f, 1.0f, 1.0f, a};
    // Positions are already window pixels, hence the default transform.
    EmitText(layout, Affine2{}, {0.0f, 0.0f}, ink, {0, 0, 0, 0}, out);
}

}  // namespace tt
