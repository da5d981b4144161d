// RegisterCustomisation: registers the component types and operations of the mermaid's looks
// and of the unlock files (CharacterManager, CharacterModel, SaveData, PrizesManager) and names
// the unlock files to the data directory. Called once at start-up.
// Depends on: content (ComponentTypes, Operations), customisation, progress.
#pragma once

namespace tt {

void RegisterCustomisationTypes();

}  // namespace tt
