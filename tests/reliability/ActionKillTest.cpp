// Whole player actions on the real game, killed at every write point and at random moments: a
// scripted sequence buys a strength level, start longer and a hair colour, wins a shell level and
// continues (level, high score and the level's prize), takes the prize and opens three shells.
// The game stops itself at its k-th write point (TIDETAIL_KILL_AT_WRITE=k) for k = 1, 2, ...
// until the sequence runs to its end, and a few seeded runs are killed from outside. After each
// kill the game starts again on the folder: it must come up playable, and what it shows as saved
// must be one of the states the uninterrupted run showed between two steps, never a mix.
// Also: two games on one data folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/WritePoints.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/reliability/GameRun.h"

namespace tt::test {
namespace {
namespace fs = std::filesystem;

// The player's progress before the sequence: a shell level with pearls enough for everything.
const std::string kSetup =
    "pref TEMPLEVEL 5\n"
    "pref COINS 20000\n"
    "wait 0.3\n";

// Every step that saves something is followed by a dump, so the dumps are every state the game
// shows as saved along the way.
const std::string kSequence =
    "wait 0.2\n"
    "dump /dev/stdout\n"
    "click StrengthButton\n"
    "dump /dev/stdout\n"
    "click StartLongerButton\n"
    "dump /dev/stdout\n"
    "click ShopButton\n"
    "wait 0.3\n"
    "dump /dev/stdout\n"
    "click HairTab\n"
    "wait 0.1\n"
    "dump /dev/stdout\n"
    "click ChoiceButton 2\n"
    "dump /dev/stdout\n"
    "click CloseButton\n"
    "wait 0.3\n"
    "dump /dev/stdout\n"
    "click StartButton\n"
    "wait 0.2\n"
    "dump /dev/stdout\n"
    "call LevelManager.LevelComplete\n"
    "wait 1.3\n"
    "dump /dev/stdout\n"
    "click ContinueButton\n"
    "wait 1.6\n"
    "dump /dev/stdout\n"
    "click TakeItButton\n"
    "wait 0.75\n"
    "dump /dev/stdout\n"
    "click Shell1\n"
    "dump /dev/stdout\n"
    "click Shell2\n"
    "dump /dev/stdout\n"
    "click Shell3\n"
    "wait 1.2\n"
    "dump /dev/stdout\n"
    "click ContinueButton\n"
    "wait 0.5\n"
    "dump /dev/stdout\n";

// What a dump shows as saved: every preference and both unlock files.
nlohmann::json SavedState(const nlohmann::json& dump) {
    return {{"prefs", dump["prefs"]},
            {"patterns", dump["files"]["UnlockedPatterns.json"]},
            {"hairs", dump["files"]["UnlockedHairMaterials.json"]}};
}

// The place of `state` among `states`, or -1.
int IndexOf(const std::vector<nlohmann::json>& states, const nlohmann::json& state) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == state) return static_cast<int>(i);
    return -1;
}

class ActionKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        sequence = folder.Path() / "sequence.txt";
        std::ofstream(sequence) << kSequence;
        const fs::path setup = folder.Path() / "setup.txt";
        std::ofstream(setup) << kSetup;
        base = folder.Path() / "base";
        GameProcess::Result made = GameProcess({"--data-dir", base.string(), "--script", setup.string()}).Wait();
        ASSERT_EQ(made.exitCode, 0) << made.err;

        GameProcess::Result reference = Play(Copy("reference")).Wait();
        ASSERT_EQ(reference.exitCode, 0) << reference.err;
        for (const nlohmann::json& dump : reference.dumps) {
            nlohmann::json state = SavedState(dump);
            if (states.empty() || states.back() != state) states.push_back(std::move(state));
        }
        ASSERT_GE(states.size(), 10u) << "every step of the sequence saves something";
    }

    fs::path Copy(const std::string& name) const {
        const fs::path to = folder.Path() / name;
        fs::copy(base, to, fs::copy_options::recursive);
        return to;
    }

    GameProcess Play(const fs::path& dataDir, std::vector<std::string> env = {}) const {
        return GameProcess({"--data-dir", dataDir.string(), "--script", sequence.string()}, env);
    }

    // The game on what a kill left: it finishes what was committed, comes up playable, and shows a
    // state of the uninterrupted run; returns its place.
    int Restart(const fs::path& dataDir) const {
        GameRun run = RunGame(dataDir, folder.Path(), StorageFault::None);
        ExpectPlayable(run);
        if (run.dumps.empty()) return -1;
        const nlohmann::json state = SavedState(run.dumps[0]);
        const int at = IndexOf(states, state);
        EXPECT_GE(at, 0) << "a state the game never showed: " << state.dump();
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(AtomicFile::IsPartialName(name)) << name << " left after the restart";
            EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
        }
        return at;
    }

    TempFolder folder;
    fs::path sequence;                  // the scripted player actions
    fs::path base;                      // the data folder they start from
    std::vector<nlohmann::json> states; // the saved states the uninterrupted run showed, in order
};

TEST_F(ActionKillTest, EveryWritePointLeavesTheStateBeforeOrAfterTheAction) {
    int last = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed at write point " + std::to_string(k));
        ASSERT_LT(k, 400) << "the sequence never ran to its end";
        const fs::path dataDir = Copy("kill-" + std::to_string(k));
        GameProcess::Result run = Play(dataDir, {std::string(WritePoints::kKillVariable) + "=" + std::to_string(k)}).Wait();
        if (run.exitCode == 0) {
            EXPECT_EQ(Restart(dataDir), static_cast<int>(states.size()) - 1) << "the whole sequence is saved";
            EXPECT_GT(k, 20) << "each action passes several write points";
            break;
        }
        ASSERT_EQ(run.exitCode, 128 + SIGKILL) << run.err;
        ASSERT_NE(run.err.find("killed at write point " + std::to_string(k)), std::string::npos) << run.err;
        const int at = Restart(dataDir);
        EXPECT_GE(at, last) << "a later kill never shows an earlier state";
        last = std::max(last, at);
        fs::remove_all(dataDir);
        if (HasFailure()) return;
    }
}

TEST_F(ActionKillTest, KillsAtRandomMomentsLeaveAStateTheGameShowed) {
    const unsigned seed = std::getenv("TT_KILL_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("TT_KILL_SEED"))) : 20261225u;
    SCOPED_TRACE("seed " + std::to_string(seed) + " (TT_KILL_SEED)");
    std::mt19937 random(seed);
    for (int i = 0; i < 8; ++i) {
        const long micros = std::uniform_int_distribution<long>(20000, 400000)(random);
        SCOPED_TRACE("killed after " + std::to_string(micros) + " us");
        const fs::path dataDir = Copy("random-" + std::to_string(i));
        Play(dataDir).Wait(micros);
        Restart(dataDir);
    }
}

// A second copy on a folder in use says so and exits without writing; the first plays on.
TEST_F(ActionKillTest, ASecondGameOnTheSameFolderExitsWithoutWriting) {
    const fs::path dataDir = Copy("shared");
    GameProcess first({"--data-dir", dataDir.string(), "--seconds", "100000"});
    // The first holds the folder once its lock file is locked; then it settles on its home screen.
    bool held = false;
    for (int attempt = 0; attempt < 500 && !held; ++attempt) {
        const int fd = ::open((dataDir / ".lock").c_str(), O_RDONLY | O_CLOEXEC);
        held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        if (!held) ::usleep(10000);
    }
    ASSERT_TRUE(held) << "the first game never locked the folder";
    ::usleep(500000);
    auto contents = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    };
    const std::map<std::string, std::string> before = contents();
    GameProcess::Result second = GameProcess({"--data-dir", dataDir.string(), "--seconds", "1"}).Wait();
    EXPECT_TRUE(before == contents()) << "the second copy changed the folder";
    EXPECT_EQ(second.exitCode, 5) << second.err;
    EXPECT_NE(second.err.find("another copy of Tidetail is already using the data folder"), std::string::npos) << second.err;
    GameProcess::Result firstResult = first.Wait(0);
    EXPECT_EQ(firstResult.exitCode, 128 + SIGKILL) << "the first was still playing";
    EXPECT_GE(Restart(dataDir), 0);
}

}  // namespace
}  // namespace tt::test
