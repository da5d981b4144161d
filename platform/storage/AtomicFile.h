// AtomicFile: file operations on absolute paths that never leave a half-written file behind.
// A whole-file write goes to a temporary file in the same folder, is flushed to disk and then
// renamed over the target, so a crash or a kill leaves either the old or the new content.
// Every failure is logged with the path and the reason before it is returned.
// Depends on: core/Log, POSIX (open, write, fsync, rename).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

class AtomicFile {
public:
    // Replaces `file` with `text` atomically; creates missing parent folders. False on failure,
    // with the previous file untouched and the temporary file removed.
    static bool Write(const std::filesystem::path& file, std::string_view text);

    // Appends `text` with one write call on a file opened for appending (created if missing), so a
    // kill never splits it from the rest. Not flushed to disk: meant for logs, not for state.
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
