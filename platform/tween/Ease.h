// Ease: the easing curves of tweens, Penner's set plus the flash family, by enum and by name.
// A curve maps the normalised time t in [0, 1] to the eased progress (0 at t = 0, 1 at t = 1 for
// every curve except an even flash count; Back and Elastic overshoot in between).
//
// Flash family (our formula). With n = the flash count rounded to a whole number (at least 1)
// and p = the period clamped to [-1, 1], time is cut into n equal legs. Leg k (1..n) runs from
// level L(k-1) to level L(k), with L(0) = 0, L(n) = 1 for odd n and 0 for even n, and in between
// L(k) = 0.5 + m(k)/2 for odd k, 0.5 - m(k)/2 for even k, where the swing m(k) is
// 1 - p*k/n for p >= 0 (flashes get weaker over time) and 1 + p*(n-k)/n for p < 0 (they get
// stronger). Within a leg the local time is shaped linearly (Flash), by InQuad (InFlash),
// OutQuad (OutFlash) or InOutQuad (InOutFlash). With p = 0 the value swings fully between start
// and end n times; an odd count ends on the end value, an even one back on the start value.
//
// Depends on: content/Reflect (EnumNames, so content fields of type Ease read by name).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/content/Reflect.h"

namespace tt {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

template <> struct EnumNames<Ease> {
    static constexpr std::array names{
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack",
        "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash",
    };
};

// The two shape parameters some curves take; the others ignore them.
struct EaseParams {
    float overshoot = 1.70158f;  // Back: overshoot s; Elastic: amplitude; flash family: number of flashes
    float period = 0.0f;         // Elastic: period (0 picks Penner's 0.3, or 0.45 for InOut); flash family: -1..1 fade of the flashes
};

// Penner's defaults for `ease`: Back s = 1.70158, Elastic amplitude 1 with the standard period,
// one flash for the flash family.
EaseParams DefaultEaseParams(Ease ease);

// Eased progress at normalised time `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t, const EaseParams& params);
inline float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultEaseParams(ease)); }

// Content names ("OutBack"); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace tt
