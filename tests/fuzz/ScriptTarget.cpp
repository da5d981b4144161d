// Fuzz target: an automation script. The parser either returns commands or an error on a line of
// the script; the runner then drives a fake game through them, and every pointer event it sends
// lies on the window's row (a tap inside the window, a drag along its middle).
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "app/Script.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {
namespace {

constexpr int kMaxFrames = 2000;  // a script may wait for ever; the fuzzer only looks this far
constexpr float kWidth = 540, kHeight = 960;

// A fake game whose time moves 1/60 s a frame; it refuses names that start with '!'.
struct FakeGame final : ScriptHost {
    double time = 0;
    bool quit = false;
    bool Refuse(const std::string& name, std::string& why) {
        if (name.empty() || name[0] != '!') return false;
        why = "refused";
        return true;
    }
    bool Click(const std::string& name, int nth, std::string& why) override {
        FUZZ_CHECK(nth >= 1, "click index " + std::to_string(nth));
        return !Refuse(name, why);
    }
    void Pointer(bool, float x, float y) override {
        FUZZ_CHECK(std::isfinite(x) && std::isfinite(y), "pointer at " + std::to_string(x) + ", " + std::to_string(y));
        FUZZ_CHECK(y >= 0 && y <= kHeight, "pointer below or above the window: " + std::to_string(y));
    }
    void SetPreference(const std::string& key, int) override { FUZZ_CHECK(!key.empty(), "an empty preference key"); }
    void Reload() override {}
    bool Call(const std::string& op, const std::vector<std::string>&, std::string& why) override {
        FUZZ_CHECK(op.find('.') != std::string::npos, "call of " + op);
        return !Refuse(op, why);
    }
    bool Screenshot(const std::string& file, std::string& why) override { return !Refuse(file, why); }
    bool Dump(const std::string& file, std::string& why) override { return !Refuse(file, why); }
    void Quit() override { quit = true; }
    double GameTime() const override { return time; }
    float WindowWidth() const override { return kWidth; }
    float WindowHeight() const override { return kHeight; }
};

}  // namespace

int Script(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    ScriptError error;
    auto commands = ParseScript(text, error);
    if (!commands) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines, "error on line " + std::to_string(error.line));
        FUZZ_CHECK(!error.message.empty(), "an error without a message");
        return 0;
    }
    for (const ScriptCommand& c : *commands) {
        FUZZ_CHECK(c.line >= 1 && c.line <= lines, "command on line " + std::to_string(c.line));
        // What runs is what was written: counts are taken whole, never wrapped into an int.
        if (c.verb == "frames") FUZZ_CHECK(c.number <= INT_MAX, "frames " + c.words[0] + " accepted");
        if (c.verb == "click" && c.words.size() == 2)
            FUZZ_CHECK(std::strtod(c.words[1].c_str(), nullptr) == c.count, "click index " + c.words[1] + " read as " + std::to_string(c.count));
    }

    ScriptRunner runner(*commands);
    FakeGame game;
    for (const ScriptCommand& pref : runner.TakeLeadingPreferences()) {
        FUZZ_CHECK(pref.verb == "pref", "a leading " + pref.verb + " taken as a preference");
        game.SetPreference(pref.words[0], static_cast<int>(pref.number));
    }
    for (int frame = 0; frame < kMaxFrames && !runner.finished() && !game.quit; ++frame) {
        ScriptError failed;
        if (!runner.BeforeFrame(game, failed)) {
            bool known = std::any_of(commands->begin(), commands->end(), [&](const ScriptCommand& c) { return c.line == failed.line; });
            FUZZ_CHECK(known, "a failure on line " + std::to_string(failed.line) + ", which holds no command");
            break;
        }
        game.time += 1.0 / 60.0;
    }
    return 0;
}

}  // namespace tt::fuzz
