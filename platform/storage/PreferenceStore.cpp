#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/WritePoints.h"
#include "platform/storage/StorageEvents.h"

namespace tt {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// The files a commit is replacing: the whole new text of each, kept until the file is in place.
constexpr const char* kPendingSchema =
    "CREATE TABLE IF NOT EXISTS pending_files(name TEXT PRIMARY KEY NOT NULL, text BLOB NOT NULL) WITHOUT ROWID";
constexpr const char* kPutPending = "INSERT OR REPLACE INTO pending_files(name, text) VALUES(?1, ?2)";
constexpr const char* kDropPending = "DELETE FROM pending_files WHERE name = ?1";
constexpr const char* kSelectPending = "SELECT name, text FROM pending_files";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";
constexpr int kBusyTimeoutMs = 2000;  // another connection (a debugging tool) may hold the lock briefly

struct StringHash {
    using is_transparent = void;  // lets GetInt look up a string_view without building a string
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// How an attempt to open the database ended; decides between retrying fresh and running in memory.
enum class OpenOutcome {
    Ready,    // open, schema in place, cache loaded
    Damaged,  // SQLite says the file is corrupt or not a database: move it aside and start fresh
    Failed,   // cannot open, create or write it (no folder, read-only, a journal it cannot open,
              // locked by someone else): read what it holds and keep changes in memory
};

struct Store {
    sqlite3* db = nullptr;              // null while closed or running in memory
    sqlite3_stmt* upsert = nullptr;     // the one prepared write of SetInt
    sqlite3_stmt* remove = nullptr;     // DeleteKey
    sqlite3_stmt* removeAll = nullptr;  // DeleteAll
    sqlite3_stmt* putPending = nullptr;   // a file's new text, inside a commit
    sqlite3_stmt* dropPending = nullptr;  // the file is in place
    std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> cache;  // every key; reads never touch SQLite
    // Files of the store's folder whose saved text is newer than the file itself (a commit that
    // could not replace the file, or changes kept in memory); reads of those files take this text.
    std::map<std::string, std::string, std::less<>> held;
    fs::path file;                      // the database file, for log lines
    bool open = false;                  // Open ran, so calls do not open the default file again

    void CloseDb() {
        for (sqlite3_stmt** statement : {&upsert, &remove, &removeAll, &putPending, &dropPending}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db) sqlite3_close(db);  // statements are finalized, so this cannot be busy
        db = nullptr;
    }
    ~Store() { CloseDb(); }
};

Store& S() {
    static Store store;
    return store;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db && sqlite3_errcode(db) == rc) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += ": " + detail;
    }
    return text;
}

// Only SQLite's own word that the file is damaged moves it aside. Anything else (a full disk, a
// read-only folder, a log file that is a folder or cannot be read, a lock) says nothing about the
// player's values, which stay where they are and are read for the run.
OpenOutcome Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenOutcome::Damaged : OpenOutcome::Failed;
}

// A file name in the store's folder that a pending row may name: one plain component.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// Rows of commits whose files were not all put in place before the process ended.
int LoadPending(Store& s, std::vector<std::pair<std::string, std::string>>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(s.db, kSelectPending, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return (rc & 0xff) == SQLITE_ERROR ? SQLITE_OK : rc;  // no such table: an older store
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) rows.emplace_back(ColumnText(statement, 0), ColumnText(statement, 1));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that returns at most one text row of interest (pragmas); `first` gets that text.
int RunStatement(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && first->empty()) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int LoadCache(Store& s) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(s.db, kSelectAll, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
            Log::Warning("preferences: key \"" + key + "\" does not hold a 32-bit integer; reading its default");
            continue;
        }
        s.cache[std::move(key)] = static_cast<int32_t>(value);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenOutcome TryOpen(Store& s, std::string& why) {
    int rc = sqlite3_open_v2(s.file.c_str(), &s.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto fail = [&](int code) {
        why = Describe(s.db, code);
        s.CloseDb();
        s.cache.clear();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, kBusyTimeoutMs);

    std::string mode;
#ifdef __EMSCRIPTEN__
    // A browser's files live in memory and reach IndexedDB as whole-folder copies: the write-ahead
    // log needs shared memory it lacks, and a rollback journal, gone after each commit, leaves
    // every copy taken between two commits whole.
    if ((rc = RunStatement(s.db, "PRAGMA journal_mode=DELETE", &mode)) != SQLITE_OK) return fail(rc);
#else
    if ((rc = RunStatement(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") Log::Warning("preferences: write-ahead log unavailable, using journal mode " + mode);
#endif
    if ((rc = RunStatement(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = RunStatement(s.db, kSchema)) != SQLITE_OK) return fail(rc);
    if ((rc = RunStatement(s.db, kPendingSchema)) != SQLITE_OK) return fail(rc);
    std::string check;
    if ((rc = RunStatement(s.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = "integrity check: " + check;
        s.CloseDb();
        return OpenOutcome::Damaged;
    }
    for (auto [statement, sql] : {std::pair{&s.upsert, kUpsert}, {&s.remove, kDelete}, {&s.removeAll, kDeleteAll},
                                  {&s.putPending, kPutPending}, {&s.dropPending, kDropPending}}) {
        if ((rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    if ((rc = LoadCache(s)) != SQLITE_OK) return fail(rc);
    return OpenOutcome::Ready;
}

// A database that cannot be opened for writing (a read-only folder or file) may still hold the
// player's values: read them into the cache, read-only, and close it again. The write-ahead log
// needs its shared-memory file, which a read-only folder cannot take, so the second attempt reads
// the database file alone (the last commits of a killed run, still in the log, are not seen).
bool LoadReadOnly(Store& s) {
    std::string uri = "file:";
    for (char c : s.file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
        } else {
            uri += c;
        }
    }
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        int rc = sqlite3_open_v2((uri + options).c_str(), &s.db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        std::vector<std::pair<std::string, std::string>> pending;
        if (rc == SQLITE_OK) rc = LoadCache(s);
        if (rc == SQLITE_OK) rc = LoadPending(s, pending);
        s.CloseDb();
        if (rc == SQLITE_OK) {
            // A commit whose files are not in place yet: reads take its text (nothing can be written).
            for (auto& [name, text] : pending)
                if (IsPlainName(name)) s.held[name] = std::move(text);
            return true;
        }
        s.cache.clear();
        s.held.clear();
    }
    return false;
}

void RegisterInDataDirectory(const fs::path& file) {
    if (!DataDirectory::HasRoot()) return;
    try {
        DataDirectory::RegisterKnownFile(fs::absolute(file).lexically_normal().string());
    } catch (const std::exception&) {
        // a database outside the data directory is not part of the state dump's file list
    }
}

// Keeps the damaged database and its journals together under the new name, so a developer can
// still open them; the shared-memory index is derived data and is dropped.
bool MoveDamagedAside(const fs::path& file) {
    std::optional<fs::path> moved = AtomicFile::MoveAside(file);
    if (!moved) return false;
    RegisterInDataDirectory(*moved);
    for (std::string_view suffix : {"-wal", "-journal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        if (suffix != "-shm") {
            fs::path target = *moved;
            target += suffix;
            fs::rename(companion, target, ec);
            if (!ec) continue;
            Log::Warning("preferences: cannot keep " + companion.string() + ": " + ec.message());
        }
        // A stale log left beside the fresh database would be replayed into it: it must go.
        fs::remove(companion, ec);
        if (ec) {
            Log::Error("preferences: cannot clear " + companion.string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

void EnsureOpen() {
    Store& s = S();
    if (s.open) return;
    if (DataDirectory::HasRoot()) {
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    } else {
        s.open = true;
        Log::Error("preferences: no data directory is set; keeping preferences in memory for this run");
    }
}

// Runs one prepared write (its own transaction in autocommit mode); logs and returns false on failure.
// `what` builds the log text only when it is needed, keeping the write path free of allocations.
template <class Describer>
bool Commit(sqlite3_stmt* statement, Describer&& what) {
    Store& s = S();
    WritePoints::Reached("preference commit");
    int rc = sqlite3_step(statement);
    std::string why = rc == SQLITE_DONE ? std::string() : Describe(s.db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        StorageEvents::Committed();
        return true;
    }
    Log::Error("preferences: " + what() + " was not saved (" + why + "); kept in memory for this run");
    return false;
}

// The store and its companions are files of the data folder: a link in their place is removed
// (SQLite would follow it and write into another program's file) and a fresh file made instead.
void ReplaceLinks(const fs::path& file) {
    for (std::string_view suffix : {"", "-wal", "-journal", "-shm"}) {
        fs::path path = file;
        path += suffix;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) continue;
        if (fs::remove(path, ec))
            Log::Warning("preferences: " + path.string() + " is a link; it is not followed, a regular file takes its place");
        else
            Log::Error("preferences: " + path.string() + " is a link that cannot be removed: " + ec.message());
    }
}

// Runs one prepared statement to its end; resets it either way.
int StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int DropPending(Store& s, const std::vector<std::string>& names) {
    if (names.empty()) return SQLITE_OK;
    int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < names.size(); ++i) {
        sqlite3_bind_text(s.dropPending, 1, names[i].data(), static_cast<int>(names[i].size()), SQLITE_STATIC);
        rc = StepOnce(s.dropPending);
    }
    if (rc == SQLITE_OK) {
        WritePoints::Reached("preference commit: files in place");
        rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    else StorageEvents::Committed();
    return rc;
}

// A commit of an earlier run whose files were not all put in place: its preferences are already
// in the store, so writing its files now completes it (the same text again if they were).
void FinishPending(Store& s) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (int rc = LoadPending(s, rows); rc != SQLITE_OK) {
        Log::Error("preferences: cannot read the unfinished saves (" + Describe(s.db, rc) + ")");
        return;
    }
    std::vector<std::string> done;
    for (auto& [name, text] : rows) {
        if (!IsPlainName(name)) {
            Log::Error("preferences: an unfinished save names \"" + name + "\", which is no file of the data folder; dropped");
            done.push_back(name);
            continue;
        }
        if (AtomicFile::Write(s.file.parent_path() / name, text)) {
            Log::Info("preferences: finished the interrupted save of " + name);
            done.push_back(name);
        } else {
            Log::Error("preferences: the interrupted save of " + name + " cannot be finished; its saved text is used this run");
        }
        // Held while its row stands, so reads and later writes of the file start from this text.
        s.held[name] = std::move(text);
    }
    if (int rc = DropPending(s, done); rc != SQLITE_OK) {
        Log::Error("preferences: cannot mark the interrupted saves done (" + Describe(s.db, rc) + "); they are redone next start");
        return;
    }
    for (const std::string& name : done) s.held.erase(name);
}

}  // namespace

void PreferenceStore::Open(const fs::path& file) {
    Close();
    Store& s = S();
    s.open = true;
    s.file = file;
    RegisterInDataDirectory(file);
    ReplaceLinks(file);
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(file, ec)) && fs::file_size(file, ec) == 0 && !ec)
        Log::Warning("preferences: " + file.string() + " is empty; it holds no saved values");
    std::string why;
    OpenOutcome outcome = TryOpen(s, why);
    if (outcome == OpenOutcome::Damaged) {
        Log::Error("preferences: " + file.string() + " is damaged (" + why + "); moving it aside and starting fresh");
        outcome = MoveDamagedAside(file) ? TryOpen(s, why) : OpenOutcome::Failed;
    }
    if (outcome != OpenOutcome::Ready) {
        s.CloseDb();
        s.cache.clear();
        s.held.clear();
        if (outcome == OpenOutcome::Failed && fs::is_regular_file(fs::symlink_status(file, ec)) && LoadReadOnly(s)) {
            Log::Error("preferences: cannot open " + file.string() + " for writing (" + why + "); its " +
                       std::to_string(s.cache.size()) + " saved values are read, changes are kept in memory for this run");
            return;
        }
        Log::Error("preferences: cannot open " + file.string() + " (" + why +
                   "); keeping preferences in memory for this run");
        return;
    }
    FinishPending(s);
}

void PreferenceStore::Close() {
    Store& s = S();
    s.CloseDb();
    s.cache.clear();
    s.held.clear();
    s.file.clear();
    s.open = false;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
    EnsureOpen();
    const auto& cache = S().cache;
    auto it = cache.find(key);
    return it == cache.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    EnsureOpen();
    Store& s = S();
    if (auto it = s.cache.find(key); it != s.cache.end()) it->second = value;
    else s.cache.emplace(std::string(key), value);
    if (!s.db) return;
    sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s.upsert, 2, value);
    Commit(s.upsert, [&] { return "\"" + std::string(key) + "\" = " + std::to_string(value); });
}

bool PreferenceStore::HasKey(std::string_view key) {
    EnsureOpen();
    return S().cache.find(key) != S().cache.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    EnsureOpen();
    Store& s = S();
    if (auto it = s.cache.find(key); it != s.cache.end()) s.cache.erase(it);
    if (!s.db) return;
    sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Commit(s.remove, [&] { return "deleting \"" + std::string(key) + "\""; });
}

void PreferenceStore::DeleteAll() {
    EnsureOpen();
    Store& s = S();
    s.cache.clear();
    if (s.db) Commit(s.removeAll, [] { return std::string("deleting every key"); });
}

std::map<std::string, int32_t> PreferenceStore::All() {
    EnsureOpen();
    return {S().cache.begin(), S().cache.end()};
}

bool PreferenceStore::CommitTogether(const std::vector<std::pair<std::string, int32_t>>& ints,
                                     const std::vector<std::pair<std::string, std::string>>& files) {
    EnsureOpen();
    Store& s = S();
    if (!s.db) {
        Log::Error("preferences: a change was not saved: the store is not on disk this run");
        return false;
    }
    int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < ints.size(); ++i) {
        const std::string& key = ints[i].first;
        sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s.upsert, 2, ints[i].second);
        rc = StepOnce(s.upsert);
    }
    for (size_t i = 0; rc == SQLITE_OK && i < files.size(); ++i) {
        const auto& [name, text] = files[i];
        if (!IsPlainName(name)) {
            rc = SQLITE_MISUSE;
            break;
        }
        sqlite3_bind_text(s.putPending, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s.putPending, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        rc = StepOnce(s.putPending);
    }
    if (rc == SQLITE_OK) {
        WritePoints::Reached("preference commit");
        rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string why = Describe(s.db, rc);
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("preferences: a change of " + std::to_string(ints.size()) + " values and " + std::to_string(files.size()) +
                   " files was not saved (" + why + ")");
        return false;
    }
    for (const auto& [key, value] : ints) s.cache[key] = value;
    for (const auto& [name, text] : files) s.held[name] = text;
    StorageEvents::Committed();
    return true;
}

void PreferenceStore::FilesInPlace(const std::vector<std::string>& names) {
    Store& s = S();
    std::vector<std::string> held;  // only a held file can have a row
    for (const std::string& name : names)
        if (s.held.count(name)) held.push_back(name);
    if (held.empty()) return;
    if (s.db) {
        if (int rc = DropPending(s, held); rc != SQLITE_OK) {
            Log::Error("preferences: cannot mark a save done (" + Describe(s.db, rc) + "); its files are written again next start");
            return;
        }
    }
    for (const std::string& name : held) s.held.erase(name);
}

void PreferenceStore::SetInMemory(std::string_view key, int32_t value) {
    EnsureOpen();
    Store& s = S();
    if (auto it = s.cache.find(key); it != s.cache.end()) it->second = value;
    else s.cache.emplace(std::string(key), value);
}

void PreferenceStore::HoldFile(std::string_view name, std::string text) {
    EnsureOpen();
    S().held[std::string(name)] = std::move(text);
}

std::optional<std::string> PreferenceStore::HeldFile(std::string_view name) {
    EnsureOpen();
    const auto& held = S().held;
    auto it = held.find(name);
    return it == held.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool PreferenceStore::IsOpen() { return S().open; }

bool PreferenceStore::IsPersistent() {
    EnsureOpen();
    return S().db != nullptr;
}

}  // namespace tt
