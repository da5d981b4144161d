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

int RunApp(const Options& options);

}  // namespace tt
