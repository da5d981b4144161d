/*
 * Computes eased progress from a normalised time, and converts curves to and from their names.
 * Evaluate clamps the time, then picks a closed formula per curve; the power, bounce, elastic and
 * flash curves go through the helpers above it. The In, Out and InOut forms are mostly mirrored or
 * half-size copies of one shape. Nothing here keeps state, so the same arguments give the same
 * result.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace tt {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

float InPower(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPower(float t, int power) { return 1.0f - std::pow(1.0f - t, static_cast<float>(power)); }
// Two half-size curves that meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, static_cast<float>(power))
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(power));
}

// Four arcs of one parabola, each shifted to its own centre and lifted. Since 2.75^2 = 7.5625, the
// first arc reaches exactly 1 at t = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and
// come back to 1, so the arcs join without a jump.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// Penner's elastic: an amplitude below 1 is raised to 1, which fixes the phase shift at p/4.
struct Elastic {
    float amplitude;  // peak of the oscillation around the end value
    float period;     // length of one oscillation, in normalised time
    float shift;      // phase shift so the curve passes through its end points
    Elastic(const EaseParams& params, float defaultPeriod) {
        period = params.period > 0.0f ? params.period : defaultPeriod;
        if (params.overshoot < 1.0f) {
            amplitude = 1.0f;
            shift = period / 4.0f;
        } else {
            amplitude = params.overshoot;
            // Chosen so that sin(-shift * 2pi / period) = -1 / amplitude, which makes Rising(0) =
            // 1 and Settling(0) = -1. The argument of asin stays within 1 because amplitude is at
            // least 1 here. Amplitude 1 gives period / 4, the same as the other branch; amplitude
            // 2 gives period / 12.
            shift = period / kTwoPi * std::asin(1.0f / amplitude);
        }
    }
    // The rising half: -a 2^(10 u) sin((u - s) 2pi / p) for u = t - 1 <= 0.
    float Rising(float u) const { return -amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / period); }
    // The settling half: a 2^(-10 u) sin((u - s) 2pi / p) for u = t >= 0, around 0.
    float Settling(float u) const { return amplitude * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * kTwoPi / period); }
};

float Flash(float t, const EaseParams& params, float (*shape)(float)) {
    // The count is rounded, so 1.70158 means 2 flashes; zero and negative counts become 1.
    const int n = std::max(1, static_cast<int>(std::lround(params.overshoot)));
    const float p = std::clamp(params.period, -1.0f, 1.0f);
    // Value at the boundary after leg k. With n = 4 and p = 1 the levels are 0, 0.875, 0.25,
    // 0.625, 0: the peaks and troughs close in on 0.5.
    auto level = [n, p](int k) -> float {
        if (k <= 0) return 0.0f;
        if (k >= n) return (n % 2 == 1) ? 1.0f : 0.0f;
        float swing = p >= 0.0f ? 1.0f - p * k / n : 1.0f + p * (n - k) / n;
        return (k % 2 == 1) ? 0.5f + swing / 2.0f : 0.5f - swing / 2.0f;
    };
    const float scaled = t * n;
    // At t = 1 the sum would name leg n + 1; the min keeps the last leg, with local = 1. For n = 2
    // and t = 0.75, scaled is 1.5, so k = 2 and local = 0.5, halfway from 1 back to 0.
    const int k = std::min(n, static_cast<int>(scaled) + 1);
    const float local = std::clamp(scaled - static_cast<float>(k - 1), 0.0f, 1.0f);
    const float from = level(k - 1);
    return from + (level(k) - from) * shape(local);
}

float ShapeLinear(float t) { return t; }
float ShapeIn(float t) { return t * t; }
float ShapeOut(float t) { return t * (2.0f - t); }
float ShapeInOut(float t) { return InOutPower(t, 2); }

}  // namespace

EaseParams DefaultEaseParams(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic: return {1.0f, 0.3f};
        case Ease::InOutElastic: return {1.0f, 0.45f};
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return {1.0f, 0.0f};
        default: return {1.70158f, 0.0f};
    }
}

float Evaluate(Ease ease, float t, const EaseParams& params) {
    // Also keeps the square roots of the Circ curves from getting a negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // The power alone would give 2^-10, about 0.001, at t = 0, so the start is returned
        // exactly. OutExpo does the same for its end.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic: {
            // The decaying factor is still 2^-10 at the far end, so both ends are returned exactly
            // instead of computed.
            if (t == 0.0f || t == 1.0f) return t;
            return Elastic(params, 0.3f).Rising(t - 1.0f);
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            return Elastic(params, 0.3f).Settling(t) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            // Penner's InOut runs the curve over doubled time with the period taken on that scale.
            Elastic e(params, 0.45f);
            // u runs from -1 to 1. Both halves give 0.5 at u = 0: 0.5 * 1 from Rising and 0.5 * -1
            // + 1 from Settling.
            float u = 2.0f * t - 1.0f;
            return u < 0.0f ? 0.5f * e.Rising(u) : 0.5f * e.Settling(u) + 1.0f;
        }
        case Ease::InBack: {
            float s = params.overshoot;
            // Negative while t < s / (s + 1), about 0.63 for s = 1.70158; that is the pull back
            // before the move.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = params.overshoot;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the overshoot; the larger s
            // keeps it at about 0.1 for the default.
            float s = params.overshoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash: return Flash(t, params, ShapeLinear);
        case Ease::InFlash: return Flash(t, params, ShapeIn);
        case Ease::OutFlash: return Flash(t, params, ShapeOut);
        case Ease::InOutFlash: return Flash(t, params, ShapeInOut);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    const auto& names = EnumNames<Ease>::names;
    // The index is the enum value, so the names must stay in the order of the enum. The match is
    // exact, including case.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto& names = EnumNames<Ease>::names;
    size_t i = static_cast<size_t>(ease);
    // An out-of-range value gets the name of the curve that Evaluate falls back to.
    return i < names.size() ? names[i] : std::string_view("Linear");
}

}  // namespace tt
