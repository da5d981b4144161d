// AtomicFile: file operations on absolute paths that never leave a half-written file behind.
// A whole-file write goes to a temporary file in the same folder, is flushed to disk and then
// renamed over the target, so a crash or a kill leaves either the old or the new content.
// Every failure is logged with the path and the reason before it is returned.
// Depends on: core/Log, storage/WritePoints, POSIX (open, write, fsync, rename).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

class AtomicFile {
public:
    // Replaces `file` with `text` atomically; creates missing parent folders. False on failure,
    // with the previous file untouched and the temporary file removed. A link in the file's place
    // is replaced by a regular file (logged), never written through.
    static bool Write(const std::filesystem::path& file, std::string_view text);

    // The two halves of Write, for a commit that must know every file can be written before it
    // changes anything: Prepare writes and flushes the temporary copy (refusing when a folder is
    // where the file belongs), Install renames it over the file, Discard drops it.
    struct Prepared {
        std::filesystem::path target;   // the file to replace
        std::filesystem::path partial;  // its flushed temporary copy in the same folder
    };
    static std::optional<Prepared> Prepare(const std::filesystem::path& file, std::string_view text);
    static bool Install(const Prepared& prepared);
    static void Discard(const Prepared& prepared);

    // Appends `text` with one write call on a file opened for appending (created if missing), so a
    // kill never splits it from the rest. A link in the file's place is refused, never followed. Not flushed to disk: meant for logs, not for state.
    // With `error`, the reason for a failure goes there instead of the log (for callers that
    // report a run of failures once).
    static bool Append(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

    // Renames `file` to "<file>.damaged-<n>" with the smallest free n >= 1 and returns the new path;
    // nullopt when the file is absent or the rename failed (logged).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

    // Removes temporary files in `folder` left by writes of processes that died before their rename.
    static void RemoveStalePartials(const std::filesystem::path& folder);

    // Whether a file name is one of our temporary files.
    static bool IsPartialName(std::string_view fileName);
};

}  // namespace tt
