// StateDump: the game's state as one JSON object, for automation scripts and tests:
// time, frame, scene, every object (its world position, rotation and scale, the animation clips
// it shows, its components' reflected fields), the run (phase and state), the preference store, the data directory's files
// and the records of what the game asked of its services, each with its time and frame.
// Depends on: core, content, storage, animation; the game scene's Run.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tt {

nlohmann::ordered_json BuildStateDump();
// Writes the dump to `file`; false with `why` set when it cannot be written.
bool WriteStateDump(const std::string& file, std::string& why);

}  // namespace tt
