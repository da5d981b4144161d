#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/WritePoints.h"
#include "platform/storage/StorageEvents.h"

namespace tt {
namespace fs = std::filesystem;

namespace {

// Temporary files are hidden and carry the writer's pid, so a later start can tell them from
// real files and from partials of a process that is still alive.
constexpr std::string_view kPartialMarker = ".partial-";

std::string ErrnoText() { return std::strerror(errno); }

void LogFailure(std::string_view what, const fs::path& file, std::string_view reason) {
    Log::Error(std::string(what) + " " + file.string() + ": " + std::string(reason));
}

// Writes all of `text`, resuming after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FsyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A rename is durable only once the folder entry is on disk too.
bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = FsyncRetrying(fd);
    ::close(fd);
    return ok;
}

bool EnsureParent(const fs::path& file, std::string_view what) {
    fs::path parent = file.parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        LogFailure(what, file, "cannot create folder: " + ec.message());
        return false;
    }
    return true;
}

fs::path PartialPathFor(const fs::path& file) {
    static std::atomic<unsigned> sequence{0};
    std::string name = "." + file.filename().string() + std::string(kPartialMarker) +
                       std::to_string(::getpid()) + "-" + std::to_string(++sequence);
    return file.parent_path() / name;
}

// The pid in a partial's name, or 0 when the name is not one of ours.
pid_t PartialOwner(std::string_view fileName) {
    if (fileName.empty() || fileName.front() != '.') return 0;
    size_t marker = fileName.rfind(kPartialMarker);
    if (marker == std::string_view::npos || marker < 2) return 0;
    std::string_view rest = fileName.substr(marker + kPartialMarker.size());
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-') return 0;
    std::string_view sequence(end + 1, static_cast<size_t>(rest.data() + rest.size() - end - 1));
    if (sequence.empty() || sequence.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    return pid;
}

}  // namespace

std::optional<AtomicFile::Prepared> AtomicFile::Prepare(const fs::path& file, std::string_view text) {
    constexpr std::string_view what = "cannot write";
    if (!EnsureParent(file, what)) return std::nullopt;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::is_directory(status)) {
        // A rename cannot replace a folder: finding it now keeps a commit from failing half way.
        LogFailure(what, file, "a folder is where the file belongs");
        return std::nullopt;
    }
    if (fs::is_symlink(status)) Log::Warning("replacing the link " + file.string() + " with a regular file");
    Prepared prepared{file, PartialPathFor(file)};
    WritePoints::Reached("temporary copy of " + file.filename().string());
    // O_EXCL never follows a link, so the copy is always a new regular file in the folder.
    int fd = ::open(prepared.partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        LogFailure(what, file, "cannot create temporary file: " + ErrnoText());
        return std::nullopt;
    }
    std::string failure;
    if (!WriteAll(fd, text)) failure = ErrnoText();
    else if (!FsyncRetrying(fd)) failure = "flush failed: " + ErrnoText();
    if (::close(fd) != 0 && failure.empty()) failure = "close failed: " + ErrnoText();
    if (!failure.empty()) {
        ::unlink(prepared.partial.c_str());
        LogFailure(what, file, failure);
        return std::nullopt;
    }
    return prepared;
}

bool AtomicFile::Install(const Prepared& prepared) {
    WritePoints::Reached("rename over " + prepared.target.filename().string());
    // rename replaces a link itself, never the file it points to.
    if (::rename(prepared.partial.c_str(), prepared.target.c_str()) != 0) {
        std::string failure = "rename failed: " + ErrnoText();
        ::unlink(prepared.partial.c_str());
        LogFailure("cannot write", prepared.target, failure);
        return false;
    }
    // The new content is in place; a folder that cannot be flushed only weakens power-loss safety.
    const fs::path folder = prepared.target.parent_path().empty() ? fs::path(".") : prepared.target.parent_path();
    if (!SyncFolder(folder)) Log::Warning("cannot flush folder of " + prepared.target.string() + ": " + ErrnoText());
    StorageEvents::Committed();
    return true;
}

void AtomicFile::Discard(const Prepared& prepared) { ::unlink(prepared.partial.c_str()); }

bool AtomicFile::Write(const fs::path& file, std::string_view text) {
    std::optional<Prepared> prepared = Prepare(file, text);
    return prepared && Install(*prepared);
}

bool AtomicFile::Append(const fs::path& file, std::string_view text, std::string* error) {
    std::string failure;
    fs::path parent = file.parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    int fd = -1;
    if (ec) {
        failure = "cannot create folder: " + ec.message();
    } else if ((fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644)) < 0) {
        // A link in the data folder is never written through (ELOOP): its target is not ours.
        failure = errno == ELOOP ? std::string("it is a link, which is not followed") : ErrnoText();
    } else {
        WritePoints::Reached("append to " + file.filename().string());
        if (!WriteAll(fd, text)) failure = ErrnoText();
        if (::close(fd) != 0 && failure.empty()) failure = "close failed: " + ErrnoText();
    }
    if (failure.empty()) return true;
    if (error) *error = failure;
    else LogFailure("cannot append to", file, failure);
    return false;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    for (int n = 1; n < 100000; ++n) {
        fs::path target = file;
        target += ".damaged-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // link + unlink never replaces a file that appeared meanwhile; folders fall back to rename.
        if (::link(file.c_str(), target.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                LogFailure("cannot move aside", file, ErrnoText());
                ::unlink(target.c_str());
                return std::nullopt;
            }
        } else if (errno == EEXIST) {
            continue;
        } else if (::rename(file.c_str(), target.c_str()) != 0) {
            LogFailure("cannot move aside", file, ErrnoText());
            return std::nullopt;
        }
        Log::Warning("moved damaged " + file.string() + " aside to " + target.string());
        return target;
    }
    LogFailure("cannot move aside", file, "no free name");
    return std::nullopt;
}

void AtomicFile::RemoveStalePartials(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        pid_t owner = PartialOwner(it->path().filename().string());
        if (owner == 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // its writer may still be running
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            Log::Info("removed unfinished write " + it->path().string());
        } else if (removeError) {
            Log::Warning("cannot remove unfinished write " + it->path().string() + ": " + removeError.message());
        }
    }
}

bool AtomicFile::IsPartialName(std::string_view fileName) { return PartialOwner(fileName) != 0; }

}  // namespace tt
