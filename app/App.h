// App: start-up, the main loop (a window, or headless with fixed frames) that runs the frame
// drivers (automation script, playtest bot, soak), and shut-down. main() only parses the
// command line and hands over.
// Depends on: every layer.
#pragma once
#include "app/FrameDriver.h"
#include "app/Options.h"

namespace tt {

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
