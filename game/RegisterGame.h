// RegisterGame: the one list of the game's component types and operations for content.
// It is the one file of game/ that names the folders above it, and only to register them: the
// executable, the tools and the tests need one call that registers everything. No game rule
// lives here, so the run and the level manager still depend on nothing above game/.
// Depends on: every game folder and every engine layer.
#pragma once

namespace tt {

void RegisterGameTypes();

// Registers every component type, asset loader and operation of the engine and the game, once
// (later calls do nothing): what the executable, the tools and the tests that load content call.
void RegisterEverything();

}  // namespace tt
