// ContentRules: the rules of the shipped content that the game relies on and the file format
// cannot express, checked by `tidetail --validate`: the level table has rows and a bonus level;
// each level's path can be measured (three points at least, each finite and within the
// coordinate bound, the second-to-last away from the start), calls the last jump and then the arrival, and ends at its seat; the steps descend;
// the catalogue holds every prize of the prize table; the sound table has a row for every sound
// the code plays.
// Depends on: content, path; LevelManager, LevelPrefab, EndingSceneController, AudioManager.
#pragma once
#include <vector>

#include "platform/content/ContentError.h"

namespace tt {

// Checks the scene at build index 0 and everything its level table names.
std::vector<ContentError> CheckGameRules();

}  // namespace tt
