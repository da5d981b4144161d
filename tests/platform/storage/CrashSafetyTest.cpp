// Kills a child process with SIGKILL at a random moment while it writes, then checks from the
// parent that everything the child saw acknowledged is on disk and nothing is half-written.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt {
namespace {
namespace fs = std::filesystem;

// Each round gets its own folder and its own random running time, so the kills land at different
// points of a write.
constexpr int kRounds = 6;

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        PreferenceStore::Close();  // no open connection may cross a fork
        // Each run draws a new seed; the tests add it to their failure messages, so the drawn
        // running times can be had again.
        seed = std::random_device{}();
    }
    void TearDown() override { PreferenceStore::Close(); }
    // Microseconds the child runs after its first acknowledged write: from at once to 60 ms.
    int RunTime(std::mt19937& random) { return std::uniform_int_distribution<int>(0, 60000)(random); }
    unsigned seed = 0;
    test::TempFolder folder;
};

TEST_F(CrashSafetyTest, PreferencesAcknowledgedBeforeAKillSurvive) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::path file = folder.Path() / ("round-" + std::to_string(round)) / "prefs.sqlite3";
        fs::create_directories(file.parent_path());
        int acknowledged = test::RunUntilKilled(
            [&](const test::Report& report) {
                // Opened inside the child, so that the connection belongs to the process that is
                // killed and the parent later starts with a new one.
                PreferenceStore::Open(file);
                for (int i = 0;; ++i) {
                    // These values are positive and differ from key to key, so neither the default
                    // of -1 nor a neighbour's value can pass for the right one.
                    PreferenceStore::SetInt("key-" + std::to_string(i), i * 7 + 1);
                    PreferenceStore::SetInt("last", i);
                    // Reported only after both writes have returned, so an acknowledged number
                    // promises its key and "last" alike.
                    report(i);
                }
            },
            RunTime(random));
        ASSERT_GE(acknowledged, 0) << "the child never got a write done";

        PreferenceStore::Open(file);
        ASSERT_TRUE(PreferenceStore::IsPersistent());
        // A kill must not make the store look damaged and be set aside, which would hide the lost
        // keys behind a fresh file.
        EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
        for (int i = 0; i <= acknowledged; ++i) {
            ASSERT_EQ(PreferenceStore::GetInt("key-" + std::to_string(i), -1), i * 7 + 1) << "key " << i;
        }
        int last = PreferenceStore::GetInt("last", -1);
        // The kill may fall between a write and its report. With 41 acknowledged, "last" may
        // already be 42, but key-43 cannot exist, since the child reports 42 before starting on
        // it.
        EXPECT_TRUE(last == acknowledged || last == acknowledged + 1) << last << " after " << acknowledged;
        EXPECT_FALSE(PreferenceStore::HasKey("key-" + std::to_string(acknowledged + 2)));
        // Closed before the next round forks again.
        PreferenceStore::Close();
    }
}

// Unlock-file sized content that tells which write it came from, all through.
std::string Version(int i) {
    // The number stands at both ends, so a mix of two writes matches neither. The fill letter
    // repeats every 26 versions (1 and 27 both use 'b'), but the numbers still differ. The 200,000
    // bytes give a kill time to land in the middle of a write.
    return "{\"version\":" + std::to_string(i) + ",\"fill\":\"" + std::string(200000, char('a' + i % 26)) +
           "\",\"end\":" + std::to_string(i) + "}";
}

TEST_F(CrashSafetyTest, AtomicFileIsOldOrNewAfterAKill) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Set in the parent before the fork, so the child inherits the same root.
        DataDirectory::SetRoot(folder.Path() / ("round-" + std::to_string(round)));
        int acknowledged = test::RunUntilKilled(
            [](const test::Report& report) {
                for (int i = 0;; ++i) {
                    // A failed write ends the child at once instead of being reported as done;
                    // _exit skips the exit handlers and static destructors inherited from the
                    // parent.
                    if (!DataDirectory::WriteText("/UnlockedPatterns.json", Version(i))) ::_exit(96);
                    report(i);
                }
            },
            RunTime(random));
        ASSERT_GE(acknowledged, 0) << "the child never got a write done";

        std::optional<std::string> text = DataDirectory::ReadText("UnlockedPatterns.json");
        ASSERT_TRUE(text.has_value());
        // The write after the last acknowledged one may have been completed but not yet reported,
        // so exactly two contents are acceptable, each in full.
        bool whole = *text == Version(acknowledged) || *text == Version(acknowledged + 1);
        EXPECT_TRUE(whole) << "after write " << acknowledged << " the file holds " << text->size()
                           << " bytes starting " << text->substr(0, 20);

        DataDirectory::SetRoot(DataDirectory::Root());  // the next start clears the killed write's temporary
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(DataDirectory::Root())) left.push_back(entry.path().filename());
        // One entry means that no temporary is left and that the file was not set aside as
        // damaged.
        EXPECT_EQ(left, std::vector<std::string>{"UnlockedPatterns.json"});
    }
}

}  // namespace
}  // namespace tt
