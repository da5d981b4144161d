// The sound synthesiser: clip lengths, loudness normalisation, looping seams, determinism,
// recipe errors, and the game's recipe file covering every sound the game plays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/synth/Synth.h"

namespace tt::synth {
namespace {

// Feeds small JSON recipes to the parser and the renderer and measures the samples that come out:
// their count, peak, average level and repeatability. ParseOne wraps a single sound in a recipe
// book, and Render turns it into a clip at this rate, so a frame count is seconds times 8000. The
// broken recipes stay with the parser and are matched by the JSON path of their error. The last
// test reads the game's own recipe file and checks names and loop settings without rendering.
constexpr int kRate = 8000;  // low, to keep the tests quick

// The sound is returned by value because the book is local. A broken recipe throws from
// ParseRecipes, which fails the calling test.
Sound ParseOne(const std::string& soundJson) {
    RecipeBook book = ParseRecipes(R"({"sampleRate": 8000, "sounds": [)" + soundJson + "]}", "test.json");
    return book.sounds.at(0);
}

// Largest absolute sample in the half-open range from `from` to `to`, with `to` cut to the clip's
// size so the default covers everything. Positions count samples, not frames. Each sample is
// widened to int before abs, so -32768 gives 32768 without overflow.
int PeakSample(const AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, clip.samples.size()); ++i) peak = std::max(peak, std::abs(int(clip.samples[i])));
    return peak;
}

TEST(AudioSynth, ClipLengthFollowsDurationOrTheLastVoice) {
    struct Case {
        const char* name;
        const char* json;
        double seconds;
    };
    // A fixed duration cuts the 1 s layer to 0.25 s. In the second case the notes start at 0, 0.3
    // and 0.6 s and the last sounds for 0.1 s, so the clip ends at 0.7 s, later than the first
    // layer's 0.3 s. An echo adds its delay to the end: 0.2 + 0.1.
    const Case cases[] = {
        {"fixed duration", R"({"name":"a","duration":0.25,"layers":[{"length":1}]})", 0.25},
        {"last voice", R"({"name":"a","layers":[{"start":0.1,"length":0.2},{"notes":"A4 B4 C5","step":0.3,"length":0.1}]})",
         0.7},
        {"echo tail", R"({"name":"a","echo":{"delay":0.1,"mix":0.5},"layers":[{"length":0.2}]})", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip = Render(ParseOne(c.json), kRate);
        // Rounded and not cut, because seconds such as 0.7 have no exact binary form; that case
        // must give 5600 frames.
        EXPECT_EQ(clip.frames(), static_cast<size_t>(std::lround(c.seconds * kRate)));
        EXPECT_EQ(clip.sampleRate, kRate);
    }
}

TEST(AudioSynth, NormalisesToThePeakCeilingOrTheAverageLevel) {
    // A plain tone is loud on average, so the rms target decides; a click is all peak.
    AudioClip byPeak = Render(ParseOne(R"({"name":"a","normalize":{"peak":-6,"rms":0},"layers":[{"length":0.3}]})"), kRate);
    // An rms target of 0 dB is out of reach under this ceiling, so the peak decides. -6 dB is
    // about 0.501 of full scale, a sample value near 16422.
    EXPECT_NEAR(PeakSample(byPeak), 32767 * std::pow(10.0, -6.0 / 20.0), 1.0);

    AudioClip byRms = Render(ParseOne(R"({"name":"a","normalize":{"peak":-1,"rms":-24},"layers":[{"length":0.3}]})"), kRate);
    EXPECT_NEAR(Measure(byRms).rmsDb, -24.0, 0.1);
    EXPECT_LT(Measure(byRms).peakDb, -1.0);

    // The second layer has no gain and only stretches the clip to 0.301 s. Averaged over that
    // length the 5 ms burst is so quiet that the peak ceiling is met before the rms target.
    AudioClip click = Render(ParseOne(R"({"name":"a","normalize":{"peak":-1,"rms":-3},
        "layers":[{"wave":"noise","length":0.005},{"start":0.3,"length":0.001,"gain":0}]})"), kRate);
    EXPECT_NEAR(Measure(click).peakDb, -1.0, 0.01);
}

TEST(AudioSynth, LoopingSoundWrapsItsTailOntoItsStart) {
    // One voice from 0.9 s to 1.2 s in a 1 s clip: looping, its last 0.2 s sound at the start.
    const char* recipe = R"({"name":"a","duration":1,"loop":%s,"layers":[{"start":0.9,"length":0.3,
        "env":{"attack":0.01,"release":0.01}}]})";
    char json[512];
    // The two recipes differ in the loop flag alone, so a difference at the start of the clips
    // comes from the wrapping.
    std::snprintf(json, sizeof json, recipe, "true");
    AudioClip looped = Render(ParseOne(json), kRate);
    std::snprintf(json, sizeof json, recipe, "false");
    AudioClip cut = Render(ParseOne(json), kRate);
    const size_t head = kRate / 10;  // the first 0.1 s
    // The wrapped part covers the first 0.2 s, so this 0.1 s window lies inside it. Without
    // looping nothing sounds before 0.9 s, and the samples there are exactly zero.
    EXPECT_GT(PeakSample(looped, 0, head), 10000);
    EXPECT_EQ(PeakSample(cut, 0, head), 0);
    // The looped clip runs across its seam without a jump larger than the tone's own steps.
    int seamStep = std::abs(looped.samples.front() - looped.samples.back());
    int steepest = 0;
    for (size_t i = 1; i < looped.samples.size(); ++i)
        steepest = std::max(steepest, std::abs(looped.samples[i] - looped.samples[i - 1]));
    EXPECT_LE(seamStep, steepest);
}

TEST(AudioSynth, RendersAreRepeatableAndSeedsMatter) {
    const std::string noise = R"({"name":"a","layers":[{"wave":"noise","length":0.1,"lowpass":2000,"seed":%d}]})";
    auto render = [&](int seed) {
        // snprintf cuts text that does not fit, which would leave invalid JSON, so a longer recipe
        // needs a larger buffer.
        char json[256];
        std::snprintf(json, sizeof json, noise.c_str(), seed);
        return Render(ParseOne(json), kRate).samples;
    };
    EXPECT_EQ(render(7), render(7));
    EXPECT_NE(render(7), render(8));
}

TEST(AudioSynth, StereoPansLayers) {
    AudioClip clip = Render(ParseOne(R"({"name":"a","channels":2,"layers":[{"length":0.2,"pan":-1}]})"), kRate);
    ASSERT_EQ(clip.channels, 2);
    int left = 0, right = 0;
    for (size_t i = 0; i < clip.frames(); ++i) {
        // Stereo samples are interleaved: frame i has its left sample at 2i and its right one at
        // 2i + 1.
        left = std::max(left, std::abs(int(clip.samples[2 * i])));
        right = std::max(right, std::abs(int(clip.samples[2 * i + 1])));
    }
    EXPECT_GT(left, 20000);
    // Panned fully left, the right channel may still differ from silence by one step.
    EXPECT_LE(right, 1);
}

TEST(AudioSynth, NoteNames) {
    struct Case {
        const char* token;
        float hz;  // 0: not a note
    };
    // Sharps, flats and negative octaves are read: A-1 lies five octaves below A4, so 440 / 32 =
    // 13.75. A bare positive number is taken as hertz, while a letter without an octave is
    // refused.
    const Case cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"C#5", 554.37f}, {"Bb3", 233.08f}, {"A-1", 13.75f},
                          {"440", 440.0f}, {"H2", 0}, {"C", 0}, {"A10", 0}, {"-5", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        float hz = 0.0f;
        EXPECT_EQ(NoteFrequency(c.token, hz), c.hz > 0);
        if (c.hz > 0) {
            EXPECT_NEAR(hz, c.hz, 0.01f);
        }
    }
}

TEST(AudioSynth, BrokenRecipesNameTheJsonPath) {
    struct Case {
        const char* sounds;
        const char* path;
    };
    // An empty layer object is valid, so in the rows that use one the error comes from the sound
    // around it. A repeated name is reported at the second sound, index 1.
    const Case cases[] = {
        {R"({"name":"a","layers":[{"wave":"organ"}]})", "/sounds/0/layers/0/wave"},
        {R"({"name":"a","layers":[{"notes":"C4 H4"}]})", "/sounds/0/layers/0/notes"},
        {R"({"name":"a","layers":[{"lowpass":{"from":100}}]})", "/sounds/0/layers/0/lowpass"},
        {R"({"name":"a","layers":[{"env":{"sustain":2}}]})", "/sounds/0/layers/0/env/sustain"},
        {R"({"name":"a","layers":[{"length":1,"colour":3}]})", "/sounds/0/layers/0/colour"},
        {R"({"name":"a","loop":true,"layers":[{}]})", "/sounds/0/loop"},
        {R"({"name":"a","layers":[]})", "/sounds/0/layers"},
        {R"({"name":"../a","layers":[{}]})", "/sounds/0/name"},
        {R"({"name":"a","layers":[{}]},{"name":"a","layers":[{}]})", "/sounds/1/name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        try {
            ParseRecipes(std::string(R"({"sounds":[)") + c.sounds + "]}", "test.json");
            // Reached only when the parser throws nothing; the loop then goes on to the next
            // recipe.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "test.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
        }
    }
    EXPECT_THROW(ParseRecipes("{ not json", "test.json"), ContentError);
}

// Every sound name the game and its scenes play has a recipe, and the music loop is a loop of
// the intended length.
TEST(AudioSynth, GameRecipesCoverEverySound) {
    RecipeBook book = ReadRecipeFile("assets/sounds/recipes.json");
    std::set<std::string> names;
    for (const Sound& s : book.sounds) names.insert(s.name);
    for (const char* name : {"Background", "Click", "ButtonFail", "ButtonSuccess", "Beep", "CoinPickup", "CoinsSfx",
                             "TailPickup", "BoostPickup", "FeverMode", "LevelSuccess", "LevelFail", "ObstacleHit",
                             "TargetDestroyed", "LevelPartSuccess", "RewardSfx", "WaterEnter", "WaterExit",
                             "UnderwaterLoop"})
        EXPECT_TRUE(names.count(name)) << name;
    // This loop would pass without checking anything if there were no Background sound; the name
    // list above reports that case.
    for (const Sound& s : book.sounds)
        if (s.name == "Background") {
            EXPECT_TRUE(s.loop);
            EXPECT_GE(s.duration, 16.0f);
            EXPECT_LE(s.duration, 30.0f);
        }
}

}  // namespace
}  // namespace tt::synth
