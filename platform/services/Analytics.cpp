/*
 * Each public method builds a small JSON object and hands it to Send, which does the rest. The
 * journal comes first and the file second, so a failed append cannot cost the journal its entry.
 * g_failureLogged is the one piece of state carried between events.
 */
#include "platform/services/Analytics.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Journal.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"

namespace tt {
namespace {

bool g_failureLogged = false;  // one log line per stretch of failures, not one per event

void Send(nlohmann::ordered_json event) {
    // Serialised before the next line moves the event away.
    std::string line = event.dump() + "\n";
    Journal::Record("analytics", std::move(event));
    bool written = false;
    std::string why;
    try {
        DataDirectory::RegisterKnownFile(Analytics::kFileName);
        // PathOf throws until a root is set. Passing `why` makes Append hand back the reason
        // instead of logging each failure itself.
        written = AtomicFile::Append(DataDirectory::PathOf(Analytics::kFileName), line, &why);
    } catch (const std::exception& error) {
        why = error.what();  // no data directory yet: the journal alone keeps the event
    }
    if (written) {
        g_failureLogged = false;
    } else if (!g_failureLogged) {
        g_failureLogged = true;
        Log::Warning("analytics: events are not being written to " + std::string(Analytics::kFileName) + " (" +
                     why + "); the game goes on");
    }
}

}  // namespace

void Analytics::Setup() { Send({{"event", "setup"}}); }
void Analytics::MissionStarted(int level) { Send({{"event", "mission_started"}, {"level", level}}); }
void Analytics::MissionComplete() { Send({{"event", "mission_complete"}}); }
void Analytics::MissionFailed() { Send({{"event", "mission_failed"}}); }
void Analytics::LevelUp(int level) { Send({{"event", "level_up"}, {"level", level}}); }

}  // namespace tt
