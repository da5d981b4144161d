// Journal: the ordered records of what the game asked of its services (analytics, haptics,
// sounds, toasts), kept for the state dump and for tests, each with the game time and frame it
// was made at. Process-wide, cleared by tests.
// Depends on: Time, nlohmann/json.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tt {

class Journal {
public:
    // Appends one record to a channel ("analytics", "haptics", "sounds", "toasts").
    static void Record(std::string_view channel, nlohmann::ordered_json record);
    // The records of one channel, oldest first (an empty array for an unknown channel). Past a
    // fixed bound per channel the oldest records are dropped, one for each new one.
    static nlohmann::ordered_json Channel(std::string_view channel);
    // The same records, each followed by "time" (game seconds) and "frame" (frames completed)
    // at the moment it was made: what the state dump shows.
    static nlohmann::ordered_json TimedChannel(std::string_view channel);
    // How many records a channel holds.
    static size_t Size(std::string_view channel);
    // The most records a channel keeps.
    static constexpr size_t kMaxRecords = 50000;
    static void Clear();
};

}  // namespace tt
