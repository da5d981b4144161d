// DataDirectory: the app's persistent data folder (set once at start from --data-dir) and the
// whole-file operations the game uses on it: exists, read, atomic write, append, delete, moving
// a damaged file aside, and the lock that keeps one game per data folder. It also keeps the names
// of the files the game touches or owns, so the state dump can list them even when absent.
// Names are relative to the root ("UnlockedPatterns.json"); a leading '/' also means the root
// ("/UnlockedPatterns.json", as the game builds them by appending to the folder), and an absolute
// path inside the root is accepted. Names that leave the root ("../x", "/etc/passwd") are rejected
// with std::invalid_argument. Using the folder before SetRoot throws std::logic_error.
// Main thread only. Depends on: storage/AtomicFile, core/Log.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class DataDirectory {
public:
    // Makes `root` (created if missing) the data folder and removes temporary files left by
    // writes that a killed process never finished. A folder that cannot be made (its parent is a
    // file, no permission) is logged and still set, so the game runs without saving; only an
    // empty or unresolvable path throws std::runtime_error.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The lock file in the data folder that keeps a second copy of the game out of it.
    static constexpr std::string_view kLockFileName = ".lock";
    // Takes the data folder for this process: an exclusive flock on its lock file, held until the
    // process ends (the system drops it however the process ends, so a killed game leaves no stale
    // lock). False, with `why`, when another process holds it. A folder where no lock file can be
    // made or opened is not locked (logged): it cannot take a save either.
    static bool LockForThisProcess(std::string& why);
    static bool HasRoot();

    static std::filesystem::path PathOf(std::string_view name);
    // The name in its canonical form (relative to the root, no leading '/'), as KnownFiles lists it.
    static std::string NormalName(std::string_view name);
    static bool Exists(std::string_view name);
    // nullopt when absent or unreadable (the latter logged).
    static std::optional<std::string> ReadText(std::string_view name);
    // Atomic: temporary file in the same folder, write, fsync, rename. False (and a log line) on
    // failure, leaving the previous file whole.
    static bool WriteText(std::string_view name, std::string_view text);
    // Appends with one write call (for line logs such as analytics); false (and a log line) on failure.
    static bool AppendText(std::string_view name, std::string_view text);
    // True when a file was removed; false when there was none or removing failed (logged).
    static bool Delete(std::string_view name);
    // Names written, read, checked, deleted or registered this process, sorted.
    static std::vector<std::string> KnownFiles();
    // The game declares the files it owns so the state dump lists them even when absent.
    static void RegisterKnownFile(std::string_view name);
    // Moves a damaged file aside to "<name>.damaged-<n>" so nothing is lost; returns the new name,
    // or nullopt when the file is absent or could not be moved (logged).
    static std::optional<std::string> MoveAside(std::string_view name);
};

}  // namespace tt
