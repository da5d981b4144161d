// PreferenceStore: the game's 32-bit integers by string key, kept in SQLite ("prefs.sqlite3" in the
// data directory). Every SetInt is its own committed transaction, written before it returns; an
// in-memory copy of all keys serves reads.
// Durability: write-ahead log with synchronous=NORMAL. A commit is in the operating system's
// hands when SetInt returns, so killing the app (the usual end of a phone app) loses nothing;
// a power cut may lose the last commits but never damages the database. (synchronous=FULL would
// survive power cuts too, at an fsync per write: several times the 0.2 ms a write may take.)
// SQLite's automatic checkpoint folds the log into the database about once per 1000 writes; that
// write takes ~1 ms longer (more in a tight loop, where the log is not yet written back).
// Damage is never fatal: a database SQLite calls corrupt or not a database is moved aside
// ("prefs.sqlite3.damaged-<n>") and a fresh one made; when even that fails the store runs in
// memory. A database that cannot be opened or written for any other reason (a read-only folder,
// a full disk, a "-wal" that is a folder or unreadable) is unavailable: its saved values are read
// for the run and changes stay in memory. Each case is logged. The file and its companions are
// never followed through a link: a link in their place is replaced by a regular file.
// Commits of player actions (CommitTogether) also carry the new text of the files they change;
// Open writes the files of a commit an earlier run did not finish, before anything reads them.
// Calls before Open (or after Close) open the data directory's "prefs.sqlite3", or run in memory
// when no data directory is set. Main thread only. Depends on: SQLite, storage/DataDirectory, storage/AtomicFile,
// storage/WritePoints, core/Log.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    // One commit of a player action (SaveBatch builds it): every int of `ints` and, for each file
    // of `files` (a name in the store's folder and its whole new text), a row saying what the
    // file must hold, in one SQLite transaction. False, with nothing changed and a log line, when
    // the store is not on disk or the transaction fails. After it, reads of those files take the
    // new text (HeldFile) until FilesInPlace; a process that dies before then has them written
    // when the store next opens.
    static bool CommitTogether(const std::vector<std::pair<std::string, int32_t>>& ints,
                               const std::vector<std::pair<std::string, std::string>>& files);
    // The files of a commit now hold their new text: their rows go.
    static void FilesInPlace(const std::vector<std::string>& names);
    // A value for this run only (a payment that could not be saved).
    static void SetInMemory(std::string_view key, int32_t value);
    // A file's text for this run only, for reads through HeldFile.
    static void HoldFile(std::string_view name, std::string text);
    // The text a file of the data folder is to hold when it is newer than the file on disk.
    static std::optional<std::string> HeldFile(std::string_view name);
    // False while the store runs in memory only (nothing it holds survives the process).
    static bool IsPersistent();
};

}  // namespace tt
