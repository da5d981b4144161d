// Clip files: sampling of linear and smooth tracks and waves, defaults, and broken files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/content/Assets.h"
#include "tests/platform/animation/AnimationTestScene.h"

namespace tt::test {
namespace {

// Builds clips from inline JSON and checks what the parser and the sampler make of them. The tests
// go from the inside out: first single tracks sampled by time, then a whole part sampled over a
// rest pose, then the clip's own fields, then rejected input. Most go through Parse, whose file
// argument is not opened: it supplies the fallback clip name and the file reported in errors. The
// last test reads a real file through Assets instead, so it has to set up the asset root, the
// cache and the loader first.
std::shared_ptr<AnimationClip> Parse(const std::string& json, const std::string& file = "clips/test.json") {
    return ParseAnimationClip(Json::parse(json), file);
}

TEST(AnimationClipTest, TracksInterpolateLinearlyOrSmoothlyAndClampOutsideTheirKeys) {
    auto clip = Parse(R"({ "parts": {
        "A": { "position": { "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [10, 20, 0]]] } },
        "B": { "position": { "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [0, 0, 0]]] } } } })");
    ASSERT_EQ(clip->parts.size(), 2u);
    // Parts are picked by index, which works because A comes before B both in the text and in
    // alphabetical order.
    const ClipTrack& linear = clip->parts[0].tracks[0];
    const ClipTrack& smooth = clip->parts[1].tracks[0];
    struct Case {
        float time;
        glm::vec3 linear;
        float smoothX;
    };
    // Smooth: flat at both ends, through every key, and with a slope of 0 at the middle key
    // (its neighbours are equal), so each half is the smoothstep 3s^2 - 2s^3.
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, 0.0f},     {0.0f, {0, 0, 0}, 0.0f},    {0.25f, {2.5f, 0, 0}, 1.5625f},
        {0.5f, {5, 0, 0}, 5.0f},      {1.0f, {10, 0, 0}, 10.0f},  {1.5f, {10, 10, 0}, 5.0f},
        {2.0f, {10, 20, 0}, 0.0f},    {3.0f, {10, 20, 0}, 0.0f},
    };
    // At 0.25 the linear track gives 2.5, while the smooth one gives 10 * (3 * 0.0625 - 2 *
    // 0.015625) = 1.5625. The times -1 and 3 lie outside the keys and must return the first and
    // last key rather than extrapolate.
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(linear.Sample(c.time), c.linear)) << "linear at " << c.time;
        EXPECT_NEAR(smooth.Sample(c.time).x, c.smoothX, 1e-4) << "smooth at " << c.time;
    }
}

TEST(AnimationClipTest, SmoothTracksCarryTheSlopeThroughInnerKeys) {
    // The middle key's neighbours differ here, so its slope must be 1 and not 0. A curve that went
    // flat at that key would give 0.972 at time 0.9, which is 0.072 off and outside the 0.05
    // tolerance.
    auto clip = Parse(R"({ "parts": { "A": { "position": { "interpolation": "smooth",
        "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]], [2, [2, 0, 0]]] } } } })");
    const ClipTrack& track = clip->parts[0].tracks[0];
    // Evenly rising keys: the curve through them is the straight line, not a staircase.
    for (float t : {0.9f, 1.0f, 1.1f}) EXPECT_NEAR(track.Sample(t).x, t, 0.05f) << t;
}

TEST(AnimationClipTest, WavesAddToTheTrackOrTheRestPose) {
    auto clip = Parse(R"({ "parts": { "Arm": {
        "position": { "keys": [[0, [0, 1, 0]]] },
        "positionWave": { "amplitude": [0, 0, 2], "frequency": 2, "phase": 0.25 },
        "rotationWave": { "amplitude": [0, 30, 0], "frequency": 1 } } } })");
    const ClipPart& part = clip->parts[0];
    // The rest values differ from what the track and waves produce, so each assertion shows
    // whether a channel was replaced, added to or left alone.
    LocalPose rest;
    rest.position = {5, 5, 5};
    rest.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rest.scale = {2, 2, 2};

    // A quarter-cycle phase starts the wave at its peak; the rotation wave peaks a quarter in.
    LocalPose atStart = part.Sample(0.0f, 0.0f, rest);
    EXPECT_TRUE(Near(atStart.position, {0, 1, 2})) << "the track replaces the rest position, the wave adds to it";
    EXPECT_NEAR(AngleBetween(atStart.rotation, rest.rotation), 0.0f, 1e-3);
    EXPECT_TRUE(Near(atStart.scale, rest.scale)) << "no scale track: the rest scale";

    // The second argument alone moves from 0 to 0.25 and the waves move with it, so they run on
    // that time and not on the first one. The position wave is then at 2 * 0.25 + 0.25 = 0.75 of a
    // cycle, where the sine is -1 and z is -2.
    LocalPose quarter = part.Sample(0.0f, 0.25f, rest);
    EXPECT_TRUE(Near(quarter.position, {0, 1, -2}, 1e-4f)) << "half a cycle of the 2 Hz wave later: its trough";
    // The rotation wave is a quarter into its cycle, at its full 30 degrees. Both turns are about
    // Y, so the total is 120 degrees whichever is applied first.
    glm::quat expected = rest.rotation * glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(AngleBetween(quarter.rotation, expected), 0.0f, 1e-2);
    // A wave without a track is enough for a channel to count as animated.
    EXPECT_TRUE(part.Animates(ClipChannel::Rotation));
    EXPECT_FALSE(part.Animates(ClipChannel::Scale));
}

TEST(AnimationClipTest, NameLengthAndLoopDefaults) {
    struct Case {
        const char* json;
        const char* name;
        float length;
        bool loop;
    };
    // Without a name, the clip takes the file's name without folder and extension. Without a
    // length, the last key time counts (1.5), then the longest wave period (1 / 0.5 = 2 s), and a
    // lone key at time 0 gives 1. An explicit length wins over the keys, as 3 does over a last key
    // at 1.
    const Case cases[] = {
        {R"({ "parts": { "A": { "scale": { "keys": [[0, [1, 1, 1]], [1.5, [2, 2, 2]]] } } } })", "swim_death", 1.5f, false},
        {R"({ "name": "Swim", "loop": true, "parts": {
              "A": { "rotationWave": { "amplitude": [0, 0, 5], "frequency": 2 } },
              "B": { "positionWave": { "amplitude": [0, 1, 0], "frequency": 0.5 } } } })", "Swim", 2.0f, true},
        {R"({ "name": "Pose", "parts": { "A": { "rotation": { "keys": [[0, [0, 45, 0]]] } } } })", "Pose", 1.0f, false},
        {R"({ "length": 3, "parts": { "A": { "rotation": { "keys": [[0, [0, 45, 0]], [1, [0, 0, 0]]] } } } })", "swim_death", 3.0f, false},
    };
    for (const Case& c : cases) {
        auto clip = Parse(c.json, "clips/swim_death.json");
        EXPECT_EQ(clip->name, c.name) << c.json;
        EXPECT_FLOAT_EQ(clip->length, c.length) << c.json;
        EXPECT_EQ(clip->loop, c.loop) << c.json;
    }
}

TEST(AnimationClipTest, BrokenClipsNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // Paths are JSON pointers: the empty path is the document itself, and the slash inside the
    // part name Body/Tail is written ~1 so that it is not read as a separator. An absent required
    // member is reported at the path it would have, as with frequency.
    const Case cases[] = {
        {R"([1, 2])", "", "expected an object"},
        {R"({ "lenght": 1 })", "/lenght", "unknown member"},
        {R"({ "length": 0 })", "/length", "above 0"},
        {R"({ "loop": "yes" })", "/loop", "true or false"},
        {R"({ "parts": [] })", "/parts", "object of part paths"},
        {R"({ "parts": { "Body/Tail": { "colour": {} } } })", "/parts/Body~1Tail/colour", "unknown member"},
        {R"({ "parts": { "A": { "rotation": { "keys": [] } } } })", "/parts/A/rotation/keys", "non-empty array"},
        {R"({ "parts": { "A": { "rotation": { "keys": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]] } } } })",
         "/parts/A/rotation/keys/1", "must not decrease"},
        {R"({ "parts": { "A": { "rotation": { "keys": [[0, [0, 0]]] } } } })", "/parts/A/rotation/keys/0/1",
         "array of 3 numbers"},
        {R"({ "parts": { "A": { "rotation": { "keys": [[0]] } } } })", "/parts/A/rotation/keys/0", "[time, [x, y, z]]"},
        {R"({ "parts": { "A": { "scale": { "interpolation": "cubic", "keys": [[0, [1, 1, 1]]] } } } })",
         "/parts/A/scale/interpolation", "\"linear\" or \"smooth\""},
        {R"({ "parts": { "A": { "rotationWave": { "amplitude": [1, 0, 0] } } } })", "/parts/A/rotationWave/frequency",
         "above 0"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.json, "clips/broken.json");
            // Reached only when parsing did not throw. It records the failure without returning,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "clips/broken.json");
            EXPECT_EQ(e.jsonPath(), c.path) << c.json;
            EXPECT_THAT(e.reason(), ::testing::HasSubstr(c.reason)) << c.json;
        }
    }
}

TEST(AnimationClipTest, TheRegisteredLoaderReadsClipFilesUnderTheAssetRoot) {
    // Root and cache are shared by the whole process, so both are reset before loading; otherwise
    // a clip cached by an earlier test could be returned.
    Assets::SetRoot(TT_SOURCE_DIR "/tests/fixtures/animation");
    Assets::ClearCache();
    RegisterAnimationTypes();
    AssetRef<AnimationClip> swim = Assets::Load<AnimationClip>("clips/swim.json");
    ASSERT_TRUE(swim);
    EXPECT_EQ(swim->name, "Swim");
    EXPECT_TRUE(swim->loop);
    // Comparing the pointers shows that the second load returned the cached object and not an
    // equal copy.
    EXPECT_EQ(Assets::Load<AnimationClip>("clips/swim.json").get(), swim.get()) << "loaded once and shared";
    EXPECT_THROW(Assets::Load<AnimationClip>("clips/missing.json"), ContentError);
}

}  // namespace
}  // namespace tt::test
