// Runs the tidetail executable headless on a data folder, optionally under a storage fault, and
// checks that the game came up playable: the home screen on show, then a run started from its
// start button. The script writes its state dumps to standard output, which is a pipe and so
// takes them even when file writes fail.
// Depends on: the tidetail executable (TT_BINARY_DIR), POSIX fork/exec, nlohmann::json.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tt::test {

enum class StorageFault {
    None,
    ReadOnly,  // the game runs as an unprivileged user (when we are root), so a folder's mode binds
    FullDisk,  // RLIMIT_FSIZE of 0 with SIGXFSZ ignored: every write that grows a file fails (EFBIG)
};

struct GameRun {
    int exitCode = -1;                 // 128 + signal when it died of one
    std::vector<nlohmann::json> dumps; // the home screen after 1 s, then the run 1 s after the start button
    std::string failure;               // why the run could not be made at all (empty when it ran)
};

// Exit code of a child that could not take the unprivileged user or reach the executable as it.
constexpr int kCannotDropPrivileges = 125;

// `scratch` is a folder for the script; it must be readable by everyone for StorageFault::ReadOnly.
GameRun RunGame(const std::filesystem::path& dataDir, const std::filesystem::path& scratch, StorageFault fault);

// Gtest expectations: exit 0, the home screen active in the first dump, the gameplay screen and a
// swimming mermaid in the second.
void ExpectPlayable(const GameRun& run);

// Whether a warning or error line of the dump's log contains `text`.
bool DumpLogged(const nlohmann::json& dump, std::string_view text);

// The tidetail executable run headless on content from the source tree with `args` after that,
// and `env` ("NAME=value") added to the environment. Wait reads its output to the end, killing it
// with SIGKILL first when `killAfterMicros` is 0 or more and it is still running by then.
class GameProcess {
public:
    struct Result {
        int exitCode = -1;                  // 128 + signal when it died of one
        std::string out, err;               // standard output and error
        std::vector<nlohmann::json> dumps;  // the state dumps a script wrote to /dev/stdout
    };
    GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    Result Wait(long killAfterMicros = -1);

private:
    int pid_ = -1;             // the child, until waited for
    int out_ = -1, err_ = -1;  // read ends of its output pipes
};

}  // namespace tt::test
