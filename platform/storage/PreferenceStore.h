// PreferenceStore: the game's 32-bit integers by string key, kept in SQLite ("prefs.sqlite3" in the
// data directory). Every SetInt is its own committed transaction, written before it returns; an
// in-memory copy of all keys serves reads.
// Durability: write-ahead log with synchronous=NORMAL. A commit is in the operating system's
// hands when SetInt returns, so killing the app (the usual end of a phone app) loses nothing;
// a power cut may lose the last commits but never damages the database. (synchronous=FULL would
// survive power cuts too, at an fsync per write: several times the 0.2 ms a write may take.)
// SQLite's automatic checkpoint folds the log into the database about once per 1000 writes; that
// write takes ~1 ms longer (more in a tight loop, where the log is not yet written back).
// Damage is never fatal: an unreadable database is moved aside ("prefs.sqlite3.damaged-<n>") and
// a fresh one made; when even that fails the store runs in memory. A database that can be read but
// not written (a read-only data directory) runs in memory from its saved values. Each case is logged.
// Calls before Open (or after Close) open the data directory's "prefs.sqlite3", or run in memory
// when no data directory is set. Main thread only. Depends on: SQLite, storage/DataDirectory, core/Log.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tt {

class PreferenceStore {
public:
    // The database file in the data directory.
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // Opens or creates `file`. Never throws: damage and failures are logged and handled as above.
    static void Open(const std::filesystem::path& file);
    static void Close();
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // Committed at once; a failing write logs and keeps the value in memory for this run.
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key, for the state dump.
    static std::map<std::string, int32_t> All();
    static bool IsOpen();
    // False while the store runs in memory only (nothing it holds survives the process).
    static bool IsPersistent();
};

}  // namespace tt
