/*
 * Maps data file names to paths below one root folder and carries out reads, writes and deletes
 * there. SetRoot comes first, since Root throws until a root is set. Names pass through
 * RelativeOf, which throws on a bad one, whereas disk failures come back as false or nullopt. The
 * root, the names seen so far and the process lock share one State without a mutex. Changes to
 * file content go through AtomicFile.
 */
#include "platform/storage/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageEvents.h"

namespace tt {
namespace fs = std::filesystem;

namespace {

struct State {
    fs::path root;                             // absolute and lexically normal; empty until SetRoot
    std::set<std::string, std::less<>> known;  // canonical names, for the state dump
    int lockFd = -1;                           // the held lock file, open for the life of the process
    fs::path locked;                           // the folder that lock is on
};

State& S() {
    static State state;
    return state;
}

[[noreturn]] void Reject(std::string_view name, std::string_view why) {
    throw std::invalid_argument("data file name \"" + std::string(name) + "\" " + std::string(why));
}

// Turns a name into its path relative to the root, rejecting everything that leaves it.
fs::path RelativeOf(std::string_view name) {
    if (name.empty()) Reject(name, "is empty");
    // The POSIX calls stop at a NUL, so the file opened would differ from the name checked here.
    if (name.find('\0') != std::string_view::npos) Reject(name, "contains a NUL byte");
    fs::path path{std::string(name)};
    if (path.is_absolute()) {
        // With root "/data/game", "/data/game/saves/a.json" becomes "saves/a.json", while
        // "/data/other" becomes "../other" and takes the else branch.
        fs::path inside = path.lexically_normal().lexically_relative(DataDirectory::Root());
        if (!inside.empty() && *inside.begin() != "..") {
            path = inside;
        } else {
            // "/File.json" is the game's way of saying "File.json in the data folder"; anything
            // deeper that is not under the root is a real absolute path somewhere else.
            path = fs::path{std::string(name.substr(1))};
            // "/a/b" leaves two components and "//a" is still absolute after losing one slash, so
            // both are rejected.
            if (path.is_absolute() || std::distance(path.begin(), path.end()) != 1) {
                Reject(name, "is an absolute path outside the data directory");
            }
        }
    }
    fs::path normal = path.lexically_normal();
    if (normal.empty() || normal == "." || normal.filename().empty()) Reject(name, "does not name a file");
    // Normalising folds inner dots ("saves/../a.json" is "a.json"), so in a relative path ".." can
    // remain only at the front and testing the first component is enough.
    if (*normal.begin() == "..") Reject(name, "leaves the data directory");
    return normal;
}

// Takes the normalised path, so "./a.json" and "a.json" share one entry. A name is listed whether
// or not its file exists.
std::string Remember(const fs::path& relative) {
    std::string canonical = relative.generic_string();
    S().known.insert(canonical);
    return canonical;
}

}  // namespace

void DataDirectory::SetRoot(fs::path root) {
    if (root.empty()) throw std::runtime_error("data directory: empty path");
    std::error_code ec;
    // Made absolute against the current folder now, so a later change of working directory does
    // not move the root.
    fs::path absolute = fs::absolute(root, ec);
    if (ec) throw std::runtime_error("data directory " + root.string() + ": " + ec.message());
    absolute = absolute.lexically_normal();
    if (absolute.filename().empty()) absolute = absolute.parent_path();  // drop a trailing '/'
    // Set before the folder is created, so Root() and the path methods work even when creation
    // fails below.
    S().root = absolute;
    fs::create_directories(absolute, ec);
    if (ec || !fs::is_directory(absolute)) {
        // The game still runs: reads find nothing, and every write fails with its own log line.
        Log::Error("data directory " + absolute.string() + " cannot be created (" +
                   (ec ? ec.message() : std::string("not a folder")) + "); nothing is saved this run");
        return;
    }
    AtomicFile::RemoveStalePartials(absolute);
    Log::Info("data directory: " + absolute.string());
}

const fs::path& DataDirectory::Root() {
    if (S().root.empty()) throw std::logic_error("data directory used before DataDirectory::SetRoot");
    return S().root;
}

bool DataDirectory::HasRoot() { return !S().root.empty(); }

fs::path DataDirectory::PathOf(std::string_view name) { return Root() / RelativeOf(name); }

std::string DataDirectory::NormalName(std::string_view name) { return RelativeOf(name).generic_string(); }

// False for a folder as well as for a missing file.
bool DataDirectory::Exists(std::string_view name) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    std::error_code ec;
    return fs::is_regular_file(Root() / relative, ec);
}

// nullopt covers both an absent file, which is silent, and an unreadable one, which is logged.
std::optional<std::string> DataDirectory::ReadText(std::string_view name) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    fs::path file = Root() / relative;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return std::nullopt;
    if (!fs::is_regular_file(status)) {
        Log::Error("cannot read " + file.string() + ": not a regular file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Only `in` is tested: streaming an empty file sets the fail bit on `text`, and an empty file
    // must come back as "" rather than nullopt.
    if (!in || in.bad()) {
        Log::Error("cannot read " + file.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

bool DataDirectory::WriteText(std::string_view name, std::string_view text) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    return AtomicFile::Write(Root() / relative, text);
}

// Passes no error string, so Append logs each failure itself.
bool DataDirectory::AppendText(std::string_view name, std::string_view text) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    return AtomicFile::Append(Root() / relative, text);
}

// True only when something was removed; an absent file gives false without a log line.
bool DataDirectory::Delete(std::string_view name) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    fs::path file = Root() / relative;
    std::error_code ec;
    // fs::remove would delete an empty folder, hence this check. symlink_status does not follow
    // links, so a link to a folder passes and the link itself is removed.
    if (fs::is_directory(fs::symlink_status(file, ec))) {
        Log::Error("cannot delete " + file.string() + ": it is a folder");
        return false;
    }
    bool removed = fs::remove(file, ec);
    if (ec) Log::Error("cannot delete " + file.string() + ": " + ec.message());
    if (removed) StorageEvents::Committed();
    return removed;
}

std::vector<std::string> DataDirectory::KnownFiles() { return {S().known.begin(), S().known.end()}; }

// For files written without the methods here, as Analytics does by calling AtomicFile directly.
void DataDirectory::RegisterKnownFile(std::string_view name) { Remember(RelativeOf(name)); }

// False, with `why` filled in, only when another holder has the lock. Other locking failures are
// logged and return true, so the game can start without a lock.
bool DataDirectory::LockForThisProcess(std::string& why) {
    State& s = S();
    const fs::path& root = Root();
    // flock belongs to the open file, not the process: opening the lock file again would collide
    // with our own lock and report another copy running.
    if (s.lockFd >= 0 && s.locked == root) return true;
    const fs::path file = root / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock also works on a read-only descriptor, so an existing lock file that cannot be written
    // still serves.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A folder that cannot hold the lock file cannot hold a save either: nothing to guard.
        Log::Warning("data directory " + root.string() + " cannot be locked (" + std::strerror(errno) +
                     "); another copy of the game could use it at the same time");
        return true;
    }
    // The kernel drops the lock when the process ends, even by a crash, so a leftover lock file
    // blocks nobody.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Kept because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = "another copy of Tidetail is already using the data folder " + root.string();
            return false;
        }
        Log::Warning("data directory " + root.string() + " cannot be locked (" + std::strerror(error) + ")");
        return true;
    }
    // Released only once the new lock is held, so a failed switch of folder keeps the old one.
    if (s.lockFd >= 0) ::close(s.lockFd);  // a lock on a folder given up before
    s.lockFd = fd;
    s.locked = root;
    return true;
}

std::optional<std::string> DataDirectory::MoveAside(std::string_view name) {
    fs::path relative = RelativeOf(name);
    Remember(relative);
    std::optional<fs::path> moved = AtomicFile::MoveAside(Root() / relative);
    if (!moved) return std::nullopt;
    // Both names end up in the known list, for example "save.json" and "save.json.damaged-1".
    return Remember(moved->lexically_relative(Root()));
}

}  // namespace tt
