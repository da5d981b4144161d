// App: start-up, the main loop (a window, or headless with fixed frames), automation scripts, the
// playtest bot and shut-down. main() only parses the command line and hands over.
// Depends on: every layer.
#pragma once
#include "app/Options.h"

namespace tt {

// Exit codes of the executable.
enum ExitCode : int {
    kExitOk = 0,
    kExitContentError = 1,  // broken content, or --validate found errors
    kExitUsage = 2,         // bad command line
    kExitScriptError = 3,   // an automation script failed
    kExitSoakFailed = 4,    // a soak run left the saved state broken
    kExitDataInUse = 5,     // another copy of the game holds the data folder; nothing was written
};

// The whole run: StartApp, StepApp until it says the run has ended, FinishApp.
int RunApp(const Options& options);

// The same run in three parts, for a loop the app does not own (a browser calls one step per
// animation frame). StartApp returns -1 when there are frames to run, else the exit code (the
// run ended before its first frame, as --validate does); StepApp runs one pass of the loop and
// returns false once the run has ended; FinishApp writes the reports, dumps and screenshots,
// shuts everything down and returns the exit code.
int StartApp(const Options& options);
bool StepApp();
int FinishApp();

}  // namespace tt
