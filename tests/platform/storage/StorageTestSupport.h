// Helpers for storage and service tests: a fresh temporary folder per test, running code in a
// forked child (for kills and resource limits the test process must not suffer), and log checks.
// Depends on: core/Log, POSIX fork/pipe.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tt::test {

// A new empty folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;  // absolute path of the folder
};

// Runs `body` in a forked child and returns its exit code, or 128 + signal if it died of one.
int RunInChild(const std::function<int()>& body);

// Calls a child's `report(i)` to acknowledge step i once it has returned; the parent reads them.
using Report = std::function<void(int)>;

// Forks a child that runs `loop(report)` forever, waits for its first report, lets it run for
// `runMicros` more, kills it with SIGKILL and returns the last step it acknowledged.
int RunUntilKilled(const std::function<void(const Report&)>& loop, int runMicros);

// Makes every file write past `bytes` fail (EFBIG) in this process, as a full disk would; a
// negative `bytes` lifts the limit again. For use inside RunInChild.
void LimitFileSize(long bytes);

// Whether a kept warning or error line contains `text`.
bool Logged(std::string_view text);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tt::test
