// Easing curves against Penner's published formulas, the flash family against its documented
// levels, and easing names as content reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace tt {
namespace {

// Penner's equations in their original (t, b, c, d) form, with his default parameters.
constexpr double kPi = 3.14159265358979323846;
using Penner = std::function<double(double t, double b, double c, double d)>;

double OutBounceRef(double t, double b, double c, double d) {
    if ((t /= d) < (1 / 2.75)) return c * (7.5625 * t * t) + b;
    if (t < (2 / 2.75)) {
        t -= (1.5 / 2.75);
        // The offset .75 is the low point of this arc. At t = 2/2.75 the shifted t is .5/2.75,
        // which adds .25, so the arc meets the next one at 1.
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < (2.5 / 2.75)) {
        t -= (2.25 / 2.75);
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= (2.625 / 2.75);
    // At t = 1 the shifted t is .125/2.75, which adds .015625 to .984375 and lands exactly on b +
    // c.
    return c * (7.5625 * t * t + .984375) + b;
}

// Reference for the growing oscillation, with amplitude a and period p. The two early returns give
// the exact ends, and the second also turns t into a fraction for the code below it.
double ElasticIn(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    if ((t /= d) == 1) return b + c;
    double s;
    // An amplitude below the change could not reach the end value, so it is raised to c with a
    // quarter-period phase. This also keeps c / a within the range of asin in the other branch.
    if (a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        // This phase makes a * sin(2 * pi * s / p) equal c, so the curve arrives at b + c when the
        // shifted t reaches 0.
        s = p / (2 * kPi) * std::asin(c / a);
    }
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}

double ElasticOut(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    // The decaying term is still there at the end. With d = 1 and p = 0.3 it would leave about
    // 2^-10 * 0.5, or 0.0005, so the end has to be returned directly.
    if ((t /= d) == 1) return b + c;
    double s;
    if (a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(c / a);
    }
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}

// Joins a half-size ElasticIn to a half-size ElasticOut. Both formulas give b + c / 2 at the
// middle, so the curve has no step there.
double ElasticInOut(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    // Dividing by half the duration makes t run from 0 to 2, so the end test compares with 2 and
    // the halves meet at 1.
    if ((t /= d / 2) == 2) return b + c;
    double s;
    if (a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(c / a);
    }
    if (t < 1) {
        t -= 1;
        return -.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    t -= 1;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * .5 + c + b;
}

// One row of the comparison: the curve under test and the independent formula it must agree with.
struct PennerCase {
    Ease ease;
    Penner reference;
};

std::vector<PennerCase> PennerTable() {
    // The Back rows capture this by value because the returned functions are called after this
    // function has ended.
    const double s = 1.70158;
    return {
        {Ease::Linear, [](double t, double b, double c, double d) { return c * t / d + b; }},
        {Ease::InSine, [](double t, double b, double c, double d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }},
        {Ease::OutSine, [](double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }},
        {Ease::InOutSine, [](double t, double b, double c, double d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }},
        {Ease::InQuad, [](double t, double b, double c, double d) { t /= d; return c * t * t + b; }},
        {Ease::OutQuad, [](double t, double b, double c, double d) { t /= d; return -c * t * (t - 2) + b; }},
        {Ease::InOutQuad, [](double t, double b, double c, double d) {
             // The assignment inside the condition rescales t to 0..2 for both branches, so the
             // second half below must not divide again.
             if ((t /= d / 2) < 1) return c / 2 * t * t + b;
             t -= 1;
             // With t now in 0..1 this runs from c / 2 to c: the bracket is -1 at the middle and
             // -2 at the end.
             return -c / 2 * (t * (t - 2) - 1) + b; }},
        {Ease::InCubic, [](double t, double b, double c, double d) { t /= d; return c * t * t * t + b; }},
        {Ease::OutCubic, [](double t, double b, double c, double d) { t = t / d - 1; return c * (t * t * t + 1) + b; }},
        {Ease::InOutCubic, [](double t, double b, double c, double d) {
             if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
             // Moves the second half to -1..0, where the cube climbs from -1 to 0 and the result
             // from c / 2 to c.
             t -= 2;
             return c / 2 * (t * t * t + 2) + b; }},
        {Ease::InQuart, [](double t, double b, double c, double d) { t /= d; return c * t * t * t * t + b; }},
        {Ease::OutQuart, [](double t, double b, double c, double d) { t = t / d - 1; return -c * (t * t * t * t - 1) + b; }},
        {Ease::InOutQuart, [](double t, double b, double c, double d) {
             if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
             t -= 2;
             // An even power is positive on -1..0, so the sign is turned round compared with the
             // cubic: -c / 2 * (1 - 2) gives c / 2 at the middle.
             return -c / 2 * (t * t * t * t - 2) + b; }},
        {Ease::InQuint, [](double t, double b, double c, double d) { t /= d; return c * t * t * t * t * t + b; }},
        {Ease::OutQuint, [](double t, double b, double c, double d) { t = t / d - 1; return c * (t * t * t * t * t + 1) + b; }},
        {Ease::InOutQuint, [](double t, double b, double c, double d) {
             if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
             t -= 2;
             return c / 2 * (t * t * t * t * t + 2) + b; }},
        {Ease::InExpo, [](double t, double b, double c, double d) { return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }},
        {Ease::OutExpo, [](double t, double b, double c, double d) { return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b; }},
        {Ease::InOutExpo, [](double t, double b, double c, double d) {
             // Powers of two never reach zero, so both ends are returned directly. The halves
             // alone would miss them by c / 2 * 2^-10, about 0.0005 for c = 1.
             if (t == 0) return b;
             if (t == d) return b + c;
             if ((t /= d / 2) < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
             return c / 2 * (-std::pow(2, -10 * (t - 1)) + 2) + b; }},
        {Ease::InCirc, [](double t, double b, double c, double d) { t /= d; return -c * (std::sqrt(1 - t * t) - 1) + b; }},
        {Ease::OutCirc, [](double t, double b, double c, double d) { t = t / d - 1; return c * std::sqrt(1 - t * t) + b; }},
        {Ease::InOutCirc, [](double t, double b, double c, double d) {
             if ((t /= d / 2) < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
             t -= 2;
             return c / 2 * (std::sqrt(1 - t * t) + 1) + b; }},
        {Ease::InElastic, [](double t, double b, double c, double d) { return ElasticIn(t, b, c, d, 0, d * .3); }},
        {Ease::OutElastic, [](double t, double b, double c, double d) { return ElasticOut(t, b, c, d, 0, d * .3); }},
        {Ease::InOutElastic, [](double t, double b, double c, double d) { return ElasticInOut(t, b, c, d, 0, d * .3 * 1.5); }},
        {Ease::InBack, [s](double t, double b, double c, double d) { t /= d; return c * t * t * ((s + 1) * t - s) + b; }},
        {Ease::OutBack, [s](double t, double b, double c, double d) {
             t = t / d - 1;
             return c * (t * t * ((s + 1) * t + s) + 1) + b; }},
        {Ease::InOutBack, [s](double t, double b, double c, double d) {
             // Both halves use the enlarged overshoot. It cancels at the join, where (k + 1) - k
             // leaves c / 2 whatever k is.
             double k = s * 1.525;
             if ((t /= d / 2) < 1) return c / 2 * (t * t * ((k + 1) * t - k)) + b;
             t -= 2;
             return c / 2 * (t * t * ((k + 1) * t + k) + 2) + b; }},
        {Ease::InBounce, [](double t, double b, double c, double d) { return c - OutBounceRef(d - t, 0, c, d) + b; }},
        {Ease::OutBounce, OutBounceRef},
        {Ease::InOutBounce, [](double t, double b, double c, double d) {
             // The first half plays the bounce backwards at double speed and half height. For t =
             // 0.25 and d = c = 1 the bounce at 0.5 is 0.765625, so the result is 0.1171875.
             // Passing 0 as the inner start keeps b from being scaled or added twice.
             if (t < d / 2) return (c - OutBounceRef(d - t * 2, 0, c, d)) * .5 + b;
             return OutBounceRef(t * 2 - d, 0, c, d) * .5 + c * .5 + b; }},
    };
}

TEST(Ease, EveryPennerCurveMatchesTheReferenceAtManyPoints) {
    for (const auto& row : PennerTable()) {
        for (int i = 0; i <= 200; ++i) {
            // Computed from the index rather than by adding steps, so the last point is exactly 1
            // and takes the references' end branches.
            double t = i / 200.0;
            // Start 0, change 1 and duration 1 make the reference return the eased fraction
            // itself, which is what Evaluate yields.
            double expected = row.reference(t, 0, 1, 1);
            EXPECT_NEAR(Evaluate(row.ease, static_cast<float>(t)), expected, 2e-5)
                << EaseName(row.ease) << " at t=" << t;
        }
        // The ends get a tighter tolerance than the points between, since a tween must settle on
        // its end value without a visible remainder.
        EXPECT_NEAR(Evaluate(row.ease, 0.0f), 0.0f, 1e-6) << EaseName(row.ease);
        EXPECT_NEAR(Evaluate(row.ease, 1.0f), 1.0f, 1e-6) << EaseName(row.ease);
    }
}

TEST(Ease, TimeOutsideTheRunIsClamped) {
    // OutBack shows a missing clamp plainly: its formula gives about -4.29 at t = -0.5.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InElastic, 1.5f), 1.0f);
}

TEST(Ease, BackAndElasticOvershoot) {
    float backPeak = 0, backDip = 0, elasticPeak = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        // The extremes are found by sampling 1001 points, which is fine enough for the 1e-3
        // tolerance because the curves are flat around their turning points.
        backPeak = std::max(backPeak, Evaluate(Ease::OutBack, t));
        backDip = std::min(backDip, Evaluate(Ease::InBack, t));
        elasticPeak = std::max(elasticPeak, Evaluate(Ease::OutElastic, t));
    }
    // s = 1.70158 is the overshoot that peaks 10% past the end.
    EXPECT_NEAR(backPeak, 1.0998f, 1e-3);
    // InBack is OutBack turned half round, so it dips as far below the start as the other rises
    // above the end.
    EXPECT_NEAR(backDip, -0.0998f, 1e-3);
    // Only a lower bound: at t = 0.15 the reference's sine is 1 and 2^-1.5 is about 0.354, so the
    // curve already stands near 1.354.
    EXPECT_GT(elasticPeak, 1.3f);
}

TEST(Ease, ExplicitParametersChangeTheShape) {
    // A larger Back overshoot goes further; a zero one is a plain cubic.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.6f, {3.0f, 0.0f}), Evaluate(Ease::OutBack, 0.6f));
    // With no overshoot the formula shrinks to t cubed, and 0.5 cubed is 0.125.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {0.0f, 0.0f}), 0.125f, 1e-6);
    // Elastic with amplitude 2 and period 0.5 against the reference with the same parameters.
    for (int i = 1; i < 20; ++i) {
        double t = i / 20.0;
        // Amplitude 2 exceeds the change of 1, so this takes the asin branch of the reference. The
        // table never gets there because it passes amplitude 0.
        EXPECT_NEAR(Evaluate(Ease::OutElastic, static_cast<float>(t), {2.0f, 0.5f}), ElasticOut(t, 0, 1, 1, 2.0, 0.5), 2e-5);
    }
}

TEST(Ease, FlashSwingsBetweenStartAndEndTheGivenNumberOfTimes) {
    // Count and period go in as the two ease parameters. Each leg takes 1 / count of the run; legs
    // alternate between rising and falling. In the rows below, period 1 scales the distance from
    // 0.5 by 1 - t, and period -1 scales it by t.
    struct Case {
        float count, period, t, expected;
    };
    const Case cases[] = {
        {3, 0, 1.0f / 3, 1.0f},    // first leg reaches the end value
        {3, 0, 2.0f / 3, 0.0f},    // second leg back at the start
        {3, 0, 1.0f, 1.0f},        // odd count ends on the end value
        {3, 0, 0.5f, 0.5f},        // linear inside a leg
        {2, 0, 1.0f, 0.0f},        // even count ends back on the start value
        {4, 1, 0.25f, 0.875f},     // weaker over time: first peak 0.5 + (1 - 1/4)/2
        {4, 1, 0.5f, 0.25f},       // second turning point 0.5 - (1 - 2/4)/2
        {4, -1, 0.25f, 0.625f},    // stronger over time: first peak 0.5 + (1/4)/2
        {4, -1, 0.75f, 0.875f},    // third peak 0.5 + (3/4)/2
        {2.6f, 0, 1.0f, 1.0f},     // the count is rounded: 3 flashes
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(Ease::Flash, c.t, {c.count, c.period}), c.expected, 1e-5)
            << "count " << c.count << " period " << c.period << " t " << c.t;
}

TEST(Ease, FlashVariantsShapeEachLeg) {
    // With one flash each variant is its quadratic shape over the whole run.
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        // No parameters are given here, so this also pins the default to a single flash without
        // fading.
        EXPECT_NEAR(Evaluate(Ease::Flash, t), t, 1e-6);
        EXPECT_NEAR(Evaluate(Ease::InFlash, t), Evaluate(Ease::InQuad, t), 1e-6);
        EXPECT_NEAR(Evaluate(Ease::OutFlash, t), Evaluate(Ease::OutQuad, t), 1e-6);
        EXPECT_NEAR(Evaluate(Ease::InOutFlash, t), Evaluate(Ease::InOutQuad, t), 1e-6);
    }
    // Two flashes: the second leg runs back, shaped the same way.
    EXPECT_NEAR(Evaluate(Ease::InFlash, 0.75f, {2, 0}), 1.0f - 0.25f, 1e-6);
    // At 0.75 the second leg is half done and OutQuad(0.5) is 0.75, leaving 0.25. Running the leg
    // backwards in time instead would give 0.75.
    EXPECT_NEAR(Evaluate(Ease::OutFlash, 0.75f, {2, 0}), 1.0f - 0.75f, 1e-6);
}

// ------------------------------------------------------------------ names

class TestContext : public LoadContext {
public:
    const std::string& file() const override { return file_; }
    // The enum fields read here refer to no objects, so a null answer is enough.
    GameObject* ResolveObject(std::string_view) override { return nullptr; }

private:
    std::string file_ = "test.json";
};

TEST(EaseNames, EveryEaseRoundTripsThroughItsName) {
    // Walks the name table by index, which relies on the enum values running from 0 without gaps
    // in the same order as the names.
    for (size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
        Ease ease = static_cast<Ease>(i);
        auto back = EaseFromName(EaseName(ease));
        // Must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << EaseName(ease);
        EXPECT_EQ(*back, ease);
    }
    EXPECT_EQ(EaseFromName("InOutFlash"), Ease::InOutFlash);
    // Names are matched with their case, so a lower-case spelling is unknown rather than
    // corrected.
    EXPECT_FALSE(EaseFromName("outback").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(EaseNames, ContentFieldsReadEasesByNameAndRejectOthers) {
    TestContext ctx;
    // Starts on a different ease so that the check after the read proves the field was written.
    Ease ease = Ease::Linear;
    Codec<Ease>::Read(Json("OutBack"), ease, ctx);
    EXPECT_EQ(ease, Ease::OutBack);
    EXPECT_EQ(Codec<Ease>::Write(Ease::InOutSine), OrderedJson("InOutSine"));
    EXPECT_THROW(Codec<Ease>::Read(Json("Springy"), ease, ctx), ContentError);
    // A number is refused as well, so content cannot pick an ease by its position in the enum.
    EXPECT_THROW(Codec<Ease>::Read(Json(3), ease, ctx), ContentError);
    LoopType loop = LoopType::Restart;
    Codec<LoopType>::Read(Json("Yoyo"), loop, ctx);
    EXPECT_EQ(loop, LoopType::Yoyo);
}

}  // namespace
}  // namespace tt
