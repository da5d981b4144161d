// RegisterGame: the one list of the game's component types and operations for content.
// Depends on: every game folder.
#pragma once

namespace tt {

void RegisterGameTypes();

}  // namespace tt
