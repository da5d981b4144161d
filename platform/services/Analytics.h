// Analytics: the game's progress events (set-up, mission started/complete/failed, level up).
// Each event is recorded in the journal channel "analytics" and appended as one JSON line to
// "analytics.jsonl" in the data directory, the stand-in for a remote analytics service.
// Analytics never stops the game: a file that cannot be written is logged once (and again only
// after writing has worked in between), and the journal still gets the event.
// Main thread only. Depends on: core/Journal, core/Log, storage/DataDirectory, storage/AtomicFile.
#pragma once
#include <string_view>

namespace tt {

class Analytics {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    static void Setup();                    // {"event":"setup"}
    static void MissionStarted(int level);  // {"event":"mission_started","level":N}
    static void MissionComplete();          // {"event":"mission_complete"}
    static void MissionFailed();            // {"event":"mission_failed"}
    static void LevelUp(int level);         // {"event":"level_up","level":N}
};

}  // namespace tt
