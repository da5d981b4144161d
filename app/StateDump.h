// StateDump: the game's state as one JSON object, for automation scripts and tests:
// time, frame, scene, every object with its components' reflected fields, the preference store,
// the data directory's files and the records of what the game asked of its services.
// Depends on: core, content, storage.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tt {

nlohmann::ordered_json BuildStateDump();
// Writes the dump to `file`; false with `why` set when it cannot be written.
bool WriteStateDump(const std::string& file, std::string& why);

}  // namespace tt
