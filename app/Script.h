// Script: automation scripts, one command a line, '#' starts a comment.
//   wait S | frames N | click NAME [N] | tap [X Y] | drag DX S | pref KEY VALUE | reload
//   call Type.Operation [ARGS] | screenshot FILE | dump FILE | quit
// The parser rejects unknown commands and wrong arguments with the line number; the runner
// feeds the game through a ScriptHost, one frame at a time, and stops with the line number
// when a command cannot be carried out (a button that cannot be pressed). As the app's frame
// driver it keeps that error and prints it at the end of the run as FILE:LINE: message.
// Depends on: content/NumberText.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameDriver.h"

namespace tt {

struct ScriptCommand {
    int line = 0;                    // 1-based line in the script file, for errors
    std::string verb;                // "wait", "click", ...
    std::vector<std::string> words;  // the arguments as written
    double number = 0;               // the parsed first numeric argument where there is one
    double number2 = 0;              // the second one (tap Y, drag S)
    int count = 1;                   // click's N (from 1)
    bool advancesTime = false;       // wait, frames, drag, tap
};

struct ScriptError {
    int line = 0;         // where it went wrong
    std::string message;  // what went wrong
};

// Parses a whole script; the first error stops the parse.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error);

// Says what is wrong with a call of an operation with these arguments, or "" when it will do.
using CallCheck = std::function<std::string(const std::string& operation, const std::vector<std::string>& args)>;
// Checks every `call` line before the script runs, so an operation that does not exist or an
// argument it cannot read stops the script at its line instead of when the line is reached.
bool CheckCalls(const std::vector<ScriptCommand>& commands, const CallCheck& check, ScriptError& error);

// What the runner needs of the game.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual bool Click(const std::string& name, int nth, std::string& why) = 0;
    // A primary pointer event at window pixels.
    virtual void Pointer(bool down, float x, float y) = 0;
    virtual void SetPreference(const std::string& key, int value) = 0;
    virtual void Reload() = 0;
    virtual bool Call(const std::string& operation, const std::vector<std::string>& args, std::string& why) = 0;
    virtual bool Screenshot(const std::string& file, std::string& why) = 0;
    virtual bool Dump(const std::string& file, std::string& why) = 0;
    virtual void Quit() = 0;
    virtual double GameTime() const = 0;
    virtual float WindowWidth() const = 0;
    virtual float WindowHeight() const = 0;
};

class ScriptRunner final : public FrameDriver {
public:
    // `source` names the script in the error Finish prints (the file it was read from).
    explicit ScriptRunner(std::vector<ScriptCommand> commands, std::string source = "script")
        : commands_(std::move(commands)), source_(std::move(source)) {}

    // The `pref` lines before any command that advances time; applied before the first scene.
    std::vector<ScriptCommand> TakeLeadingPreferences();
    // Runs commands until one must wait for frames; call once before every frame. A screenshot
    // or dump shows the state the last frame left. Returns false with `error` set when a
    // command fails.
    bool BeforeFrame(ScriptHost& host, ScriptError& error);
    bool finished() const { return next_ >= commands_.size() && !busy_; }

    // FrameDriver: the same step, keeping the first error for Finish.
    void BeforeFrame(ScriptHost& host) override;
    State state() const override;
    int Finish() override;

private:
    std::vector<ScriptCommand> commands_;
    std::string source_;           // the script's name in errors
    std::optional<ScriptError> failure_;  // the command that failed, once one has
    size_t next_ = 0;              // the next command to start
    bool busy_ = false;            // a timed command is in progress
    ScriptCommand current_;        // the timed command in progress
    double untilTime_ = 0;         // wait: game time to reach
    int framesLeft_ = 0;           // frames, tap: frames still to run
    double dragStart_ = 0;         // drag: game time it started
    float dragFromX_ = 0;          // drag: start pixel
    float dragMoved_ = 0;          // drag: pixels moved so far
};

}  // namespace tt
