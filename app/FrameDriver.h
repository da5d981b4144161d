// FrameDriver: something that plays the game from outside, one look before every frame: the
// automation script, the playtest bot, the soak. The app's loop knows only this interface:
//   for each driver: driver.BeforeFrame(host); stop on Failed, or on Finished where that ends the run
//   ... after the last frame: exit = the first driver's Finish() that is not kExitOk
// Depends on: nothing (ScriptHost, the game as drivers see it, is in app/Script.h).
#pragma once

namespace tt {

class ScriptHost;

// Exit codes of the executable.
enum ExitCode : int {
    kExitOk = 0,
    kExitContentError = 1,  // broken content, or --validate found errors
    kExitUsage = 2,         // bad command line
    kExitScriptError = 3,   // an automation script failed, or the bot got stuck
    kExitSoakFailed = 4,    // a soak run left the saved state broken
    kExitDataInUse = 5,     // another copy of the game holds the data folder; nothing was written
    kExitNoWindow = 6,      // no window could be opened (no display, no GL context)
};

class FrameDriver {
public:
    enum class State {
        Going,     // more to do
        Finished,  // done with everything it set out to do
        Failed,    // cannot go on: the run ends, and Finish says why
    };

    virtual ~FrameDriver() = default;
    // Looks at the game and acts on it through `host`; called once before every frame.
    virtual void BeforeFrame(ScriptHost& host) = 0;
    virtual State state() const = 0;
    // After the last frame: writes the driver's report (stdout) and why it failed (stderr), and
    // returns the exit code it ends the run with, kExitOk when it has nothing against the run.
    virtual int Finish() = 0;
};

}  // namespace tt
