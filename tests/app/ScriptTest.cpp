// The automation script language: parsing errors with line numbers, the runner's timing, and the
// runner as the app's frame driver (when it is done, and what it ends the run with).
#include <gtest/gtest.h>

#include "app/Script.h"

#include <algorithm>

namespace tt::test {
namespace {

TEST(ScriptParse, RejectsWhatItCannotRunWithTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nfly 3\n", 2, "unknown command \"fly\""},
        {"wait\n", 1, "wait needs a number of game seconds"},
        {"wait -1\n", 1, "wait needs a number of game seconds"},
        {"frames 2.5\n", 1, "frames needs a whole number of frames"},
        {"click\n", 1, "click needs a button name"},
        {"click Shell 0\n", 1, "click's index counts from 1"},
        {"tap 0.5\n", 1, "tap takes no argument or X Y from 0 to 1"},
        {"tap 2 0.5\n", 1, "tap takes coordinates from 0 to 1 of the window"},
        {"drag 100\n", 1, "drag needs a sideways distance"},
        {"# setup\npref COINS lots\n", 2, "pref needs a key and a 32-bit integer value"},
        {"pref COINS 99999999999\n", 1, "pref needs a key and a 32-bit integer value"},
        {"reload now\n", 1, "reload takes no argument"},
        {"call Start\n", 1, "call needs an operation named Type.Operation"},
        {"dump\n", 1, "dump needs a file name"},
    };
    for (const Case& c : cases) {
        // A fresh error for each case, so a line or message left by the case before cannot pass
        // for this one's.
        ScriptError error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with the expected text. More may follow it.
        EXPECT_EQ(error.message.rfind(c.message, 0), 0u) << c.text << " gave: " << error.message;
    }
}

TEST(ScriptParse, CommentsBlankLinesAndArguments) {
    ScriptError error;
    auto commands = ParseScript("# a comment\n\n  click Shell 2   # trailing comment\ncall Level.Go a b\ntap\n", error);
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->size(), 3u);
    EXPECT_EQ((*commands)[0].line, 3);
    // A click's index is kept in `count`.
    EXPECT_EQ((*commands)[0].count, 2);
    // The operation comes first in `words`, followed by its arguments.
    EXPECT_EQ((*commands)[1].words, (std::vector<std::string>{"Level.Go", "a", "b"}));
    // A bare tap gets 0.5, the middle of the window's width.
    EXPECT_DOUBLE_EQ((*commands)[2].number, 0.5);
}

// Every `call` line is put to the operations' check before the script runs; the first that
// fails names its line.
TEST(ScriptParse, CallLinesAreCheckedAgainstTheOperations) {
    ScriptError error;
    auto commands = ParseScript("wait 1\ncall Shop.Pick 2\nclick Go\ncall Shop.Pick two\ncall Shop.Pick x\n", error);
    ASSERT_TRUE(commands);
    std::vector<std::string> asked;
    // An empty string accepts the call; any other text is the reason for refusing it. Each
    // question is noted in `asked`, which shows that the click was passed over and where the
    // checking stopped.
    auto check = [&](const std::string& op, const std::vector<std::string>& args) {
        asked.push_back(op + " " + (args.empty() ? "" : args[0]));
        return args.size() == 1 && args[0] == "2" ? std::string() : op + " takes a number";
    };
    EXPECT_FALSE(CheckCalls(*commands, check, error));
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.message, "call: Shop.Pick takes a number");
    EXPECT_EQ(asked, (std::vector<std::string>{"Shop.Pick 2", "Shop.Pick two"})) << "only call lines, up to the first fault";
    // The parsed list is a temporary, which lives until the end of this statement and so outlasts
    // the call.
    EXPECT_TRUE(CheckCalls(*ParseScript("wait 1\ncall Shop.Pick 2\n", error), check, error));
}

// A fake game: time moves 1/60 s per frame; pointer events and calls are recorded.
struct FakeHost : ScriptHost {
    // Moved on by the test's frame loop, not by the host itself.
    double time = 0;
    std::vector<std::string> events;
    // "Missing" is the one name that fails. It leaves no event, and its reason appears after
    // "click: " in the script's error.
    bool Click(const std::string& name, int nth, std::string& why) override {
        if (name == "Missing") {
            why = "no such button";
            return false;
        }
        events.push_back("click " + name + " " + std::to_string(nth));
        return true;
    }
    // x is cut to whole pixels and y is left out of the record.
    void Pointer(bool down, float x, float) override {
        events.push_back(std::string(down ? "down " : "up ") + std::to_string(static_cast<int>(x)));
    }
    void SetPreference(const std::string& key, int value) override { events.push_back("pref " + key + "=" + std::to_string(value)); }
    void Reload() override { events.push_back("reload"); }
    bool Call(const std::string& op, const std::vector<std::string>&, std::string&) override {
        events.push_back("call " + op);
        return true;
    }
    bool Screenshot(const std::string& f, std::string&) override {
        events.push_back("screenshot " + f);
        return true;
    }
    bool Dump(const std::string& f, std::string&) override {
        // Adding 1/60 thirty times need not give exactly 0.5. The added half rounds to the nearest
        // frame, where a plain cast could turn 29.999 into 29.
        events.push_back("dump " + f + " at frame " + std::to_string(static_cast<int>(time * 60 + 0.5)));
        return true;
    }
    void Quit() override { events.push_back("quit"); }
    double GameTime() const override { return time; }
    // The expected pixels follow from this width: 0.1 of 540 is 54, and the centre is 270.
    float WindowWidth() const override { return 540; }
    float WindowHeight() const override { return 960; }
};

// `maxFrames` makes a script that does not finish end the loop instead of hanging the test; 1000
// frames are nearly 17 game seconds.
std::vector<std::string> RunScript(const std::string& text, FakeHost& host, int maxFrames = 1000) {
    ScriptError error;
    auto commands = ParseScript(text, error);
    EXPECT_TRUE(commands) << error.message;
    ScriptRunner runner(std::move(*commands));
    // Leading preferences are taken out and applied before the first frame, so the loop below does
    // not see them.
    for (auto& p : runner.TakeLeadingPreferences()) host.SetPreference(p.words[0], static_cast<int>(p.number));
    for (int frame = 0; frame < maxFrames && !runner.finished(); ++frame) {
        EXPECT_TRUE(runner.BeforeFrame(host, error)) << error.message;
        // Time moves after the runner's turn, so its first turn sees time 0 and `wait 0.5` is over
        // on the turn at frame 30.
        host.time += 1.0 / 60.0;
    }
    return host.events;
}

TEST(ScriptRun, LeadingPrefsComeFirstAndLaterOnesInOrder) {
    FakeHost host;
    ScriptError error;
    auto commands = ParseScript("pref COINS 600\npref LEVEL 3\nwait 0.1\npref COINS 5\n", error);
    ScriptRunner runner(std::move(*commands));
    // Taking stops at the wait, so the last COINS line is not among the two.
    auto leading = runner.TakeLeadingPreferences();
    ASSERT_EQ(leading.size(), 2u);
    EXPECT_EQ(leading[1].words[0], "LEVEL");
}

TEST(ScriptRun, WaitsFramesTapsAndDragsTakeGameTime) {
    FakeHost host;
    // 0.5 s is 30 frames, and 3 more make 33. The drag goes from the centre, 270, by 100 to 370.
    auto events = RunScript("wait 0.5\ndump a.json\nframes 3\ndump b.json\ntap 0.1 0.5\ndrag 100 0.05\nquit\n", host);
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "dump a.json at frame 30");
    EXPECT_EQ(events[1], "dump b.json at frame 33");
    EXPECT_EQ(events[2], "down 54");
    EXPECT_EQ(events[3], "up 54");
    EXPECT_EQ(events[4], "down 270") << "a drag starts at the centre";
    // Counted from the end, because the number of pointer events within the drag is not fixed
    // here.
    EXPECT_EQ(events[events.size() - 2], "up 370") << "and releases DX pixels to the side";
    EXPECT_EQ(events.back(), "quit");
}

TEST(ScriptRun, AFailedCommandStopsWithItsLine) {
    FakeHost host;
    ScriptError error;
    auto commands = ParseScript("wait 0\nclick Missing\nquit\n", error);
    ScriptRunner runner(std::move(*commands));
    EXPECT_FALSE(runner.BeforeFrame(host, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.message, "click: no such button");
}

// As a frame driver the runner says when it is done or has failed, and its Finish prints the
// failed line under the script's name and ends the run with the script error's exit code.
TEST(ScriptRun, AsAFrameDriverItReportsTheFirstFailureAtTheEnd) {
    struct Case {
        const char* text;
        int frames;                 // frames driven
        FrameDriver::State state;   // after them
        int exit;                   // what Finish returns
        const char* printed;        // what Finish writes on stderr
    };
    // Ten frames are about 0.17 s, so the first script is still waiting, and ending there is no
    // error. The other two wait 6 frames and have plenty left of their 30.
    const Case cases[] = {
        {"wait 0.5\n", 10, FrameDriver::State::Going, kExitOk, ""},
        {"wait 0.1\nclick Start\n", 30, FrameDriver::State::Finished, kExitOk, ""},
        {"wait 0.1\nclick Missing\nclick Start\n", 30, FrameDriver::State::Failed, kExitScriptError,
         "journey.txt:2: click: no such button\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptError error;
        ScriptRunner runner(*ParseScript(c.text, error), "journey.txt");
        FakeHost host;
        for (int frame = 0; frame < c.frames; ++frame) {
            // The loop goes on after the script has finished or failed, to show that further
            // frames run nothing more.
            runner.BeforeFrame(host);
            host.time += 1.0 / 60.0;
        }
        EXPECT_EQ(runner.state(), c.state);
        // A click without an index asks for button 1.
        EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "click Start 1"),
                  c.state == FrameDriver::State::Finished ? 1 : 0) << "nothing runs past a failed line";
        // Capturing starts just before Finish, so the text compared is what Finish itself prints.
        testing::internal::CaptureStderr();
        EXPECT_EQ(runner.Finish(), c.exit);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
}

}  // namespace
}  // namespace tt::test
