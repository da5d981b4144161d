// RegisterGame: the one list of the game's component types and operations for content.
// Depends on: every game folder and every engine layer.
#pragma once

namespace tt {

void RegisterGameTypes();

// Registers every component type, asset loader and operation of the engine and the game, once
// (later calls do nothing): what the executable, the tools and the tests that load content call.
void RegisterEverything();

}  // namespace tt
