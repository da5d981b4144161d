/*
 * Gives storage tests scratch folders, whole-file reads and writes, a log search and child
 * processes in which to stage faults. A file size limit or a kill acts on a whole process, so a
 * forked child takes it and the test process carries on. The child's memory is its own: results
 * come back as an exit code, as steps over a pipe, or in files.
 */
#include "tests/platform/storage/StorageTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace tt::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tt-storage-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so path_ is taken from pattern only
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

namespace {
// A child killed by signal 9 gives 137; one that exits with 3 gives 3.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

int RunInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Stays 99 if body throws, so an exception does not pass for success.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);  // no static destructors or test-framework teardown in the child
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ExitCodeOf(status);
}

// Returns the last step reported, or -1 if none came. runMicros counts from the first report, so a
// slow start does not use it up.
int RunUntilKilled(const std::function<void(const Report&)>& loop, int runMicros) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        Report report = [fd = fds[1]](int step) {
            if (::write(fd, &step, sizeof step) != sizeof step) ::_exit(98);
        };
        try {
            loop(report);
        } catch (...) {
        }
        ::_exit(97);  // the loop is meant to run until killed
    }
    ::close(fds[1]);
    int last = -1;
    // Reads whatever reports are waiting (up to `timeoutMs`); false once the child's end is closed.
    auto drain = [&](int timeoutMs) {
        pollfd waiting{fds[0], POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) <= 0) return true;
        int steps[256];
        // One read can take several steps and only the newest counts: 12 bytes are three steps, so
        // index 2.
        ssize_t got = ::read(fds[0], steps, sizeof steps);
        if (got <= 0) return false;
        // Steps are 4-byte writes on a pipe, so they arrive whole.
        last = steps[got / static_cast<ssize_t>(sizeof(int)) - 1];
        return true;
    };
    auto started = std::chrono::steady_clock::now();
    while (last < 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        if (!drain(100)) break;
    }
    auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(runMicros);
    while (std::chrono::steady_clock::now() < killAt) drain(0);
    ::kill(pid, SIGKILL);
    // Steps sent before the kill may still be in the pipe, so it is read until end of file.
    while (drain(1000)) {
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return last;
}

void LimitFileSize(long bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the process
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);  // the hard limit stays, so it can be lifted
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Empty text is found in any line, so Logged("") asks whether anything at Warning or above was
// logged.
bool Logged(std::string_view text) {
    for (const LogLine& line : Log::Lines()) {
        if (line.level >= LogLevel::Warning && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tt::test
