/*
 * Runs the real game headless in child processes and turns its output into parsed dumps and an
 * exit code. RunGame plays one fixed script, with a storage fault applied between fork and exec if
 * asked, and ExpectPlayable judges the two dumps it prints. GameProcess takes the caller's
 * arguments and environment, captures stderr too, and can kill the game after a delay. Both read
 * their pipes to the end before reaping the child, since a game blocked on a full pipe would never
 * exit. Death by a signal is reported as 128 plus its number, so SIGKILL gives 137.
 */
#include "tests/reliability/GameRun.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tt::test {
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// ExpectPlayable relies on this order: dump 0 is taken before the start button is clicked, dump 1
// a second after.
const std::string kScript =
    "wait 1\n"
    "dump /dev/stdout\n"
    "click StartButton\n"
    "wait 1\n"
    "dump /dev/stdout\n";

// In the child, before exec: make the fault real for this process only.
void ApplyFault(StorageFault fault, const std::string& executable, const std::string& content) {
    // A file size limit of zero makes writes to regular files fail. Without the ignored signal the
    // first such write would kill the game instead of returning an error. Pipes are not limited,
    // so the dumps still arrive.
    if (fault == StorageFault::FullDisk) {
        ::signal(SIGXFSZ, SIG_IGN);  // exec keeps an ignored signal ignored
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kCannotDropPrivileges);
    }
    // The folder's mode is not changed here. A user other than root is already bound by it and
    // needs no switch.
    if (fault == StorageFault::ReadOnly && ::geteuid() == 0) {
        // Root writes into any folder whatever its mode, so the game runs as nobody; the dumps
        // reopen the output pipe through /dev/stdout, which checks the pipe's mode.
        if (::fchmod(STDOUT_FILENO, 0666) != 0) ::_exit(kCannotDropPrivileges);
        // Groups go first and the user last: once setuid has given up root, the other two calls
        // would be refused.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCannotDropPrivileges);
        // Checked as the new user, so a program or assets it cannot reach are reported as such and
        // not mistaken for an effect of the fault.
        if (::access(executable.c_str(), X_OK) != 0 || ::access((content + "/build.json").c_str(), R_OK) != 0)
            ::_exit(kCannotDropPrivileges);
    }
}

// Splits JSON values written one after another. Skipping white space before the peek keeps the
// newline after the last dump from looking like another value; empty output gives an empty list.
std::vector<nlohmann::json> ParseDumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream in(out);
    while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
        nlohmann::json dump;
        in >> dump;  // throws on a broken dump, which fails the test with the parser's reason
        dumps.push_back(std::move(dump));
    }
    return dumps;
}

// Returns the first match or null. The pointer leads into `dump`, so it is valid only while that
// dump lives unchanged.
const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return &object;
    return nullptr;
}

}  // namespace

GameRun RunGame(const fs::path& dataDir, const fs::path& scratch, StorageFault fault) {
    GameRun run;
    fs::path script = scratch / "playable.txt";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the fork.
    std::ofstream(script) << kScript;
    const std::string executable = std::string(TT_BINARY_DIR) + "/app/tidetail";
    const std::string content = std::string(TT_SOURCE_DIR) + "/assets";
    std::vector<std::string> args = {executable, "--headless", "--content", content, "--data-dir", dataDir.string(),
                                     "--script", script.string()};

    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // Comes after dup2, because the fault code changes the mode of whatever stdout is by then,
        // and before exec, which keeps the limits and user IDs.
        ApplyFault(fault, executable, content);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[65536];
    // Read returns 0 once no write end is open, which is why the parent closed its own copy first.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    if (run.exitCode == kCannotDropPrivileges) {
        run.failure = "cannot run the game as an unprivileged user here";
        return run;
    }
    run.dumps = ParseDumps(text);
    return run;
}

// A failed ASSERT leaves only this function; the caller carries on and must check for itself
// before using the dumps.
void ExpectPlayable(const GameRun& run) {
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.dumps.size(), 2u) << "the script writes two dumps";
    const nlohmann::json* home = Object(run.dumps[0], "Screens/HomeScreen");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE((*home)["active"].get<bool>()) << "the home screen is on show";
    const nlohmann::json* gameplay = Object(run.dumps[1], "Screens/GameplayScreen");
    ASSERT_NE(gameplay, nullptr);
    EXPECT_TRUE((*gameplay)["active"].get<bool>()) << "the start button started a run";
    const nlohmann::json* mermaid = Object(run.dumps[1], "Mermaid");
    ASSERT_NE(mermaid, nullptr);
    EXPECT_TRUE((*mermaid)["components"]["MermaidController"]["isActive"].get<bool>());
    EXPECT_GT((*mermaid)["position"][2].get<double>(), 5.0) << "she swims along the path";
}

// Looks for a plain substring in warnings and errors only; the same text at another level doesn't
// count.
bool DumpLogged(const nlohmann::json& dump, std::string_view text) {
    for (const auto& line : dump["services"]["log"]) {
        if (line["level"] != "warning" && line["level"] != "error") continue;
        if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> all = {std::string(TT_BINARY_DIR) + "/app/tidetail", "--headless", "--content",
                                    std::string(TT_SOURCE_DIR) + "/assets"};
    all.insert(all.end(), args.begin(), args.end());
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // After dup2 only stdout and stderr hold the write ends, so the parent sees both pipes end
        // when the game does.
        for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        // putenv keeps the pointer it is given, hence the copy. It runs in the child, so the
        // test's own environment stays unchanged.
        for (const std::string& variable : env) ::putenv(::strdup(variable.c_str()));
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(all[0].c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

GameProcess::~GameProcess() {
    // Wait sets pid_ to -1 after reaping. The check matters, since kill with -1 would signal every
    // process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {out_, err_})
        if (fd >= 0) ::close(fd);
}

// A negative delay means no limit and 0 kills at once; the delay counts from this call, not from
// the start of the game. Call it once, as it uses up the process ID and both pipes.
GameProcess::Result GameProcess::Wait(long killAfterMicros) {
    Result result;
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros);
    bool killed = killAfterMicros < 0;
    for (int open = 2; open > 0;) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};  // a closed end (-1) is left out by poll
        int timeout = -1;
        if (!killed) {
            // Rounds down to whole milliseconds, so with 900 microseconds left the kill comes now,
            // slightly early, instead of polling with a zero timeout.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                ::kill(pid_, SIGKILL);
                killed = true;
            } else {
                timeout = static_cast<int>(left.count());
            }
        }
        // A timeout leaves no events set, so the next round sends the kill. After that it waits
        // without a limit for the remaining output.
        if (::poll(fds, 2, killed ? -1 : timeout) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up can still have unread data behind it, so the end is closed only when read
            // returns 0 or fails.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                (i == 0 ? out_ : err_) = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    // A killed game may stop in the middle of a dump, which would make the parser throw; its raw
    // text stays in result.out.
    if (result.exitCode == 0) result.dumps = ParseDumps(result.out);
    return result;
}

}  // namespace tt::test
