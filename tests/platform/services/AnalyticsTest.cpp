/*
 * Sends game events through Analytics and checks both places they end up: the "analytics" journal
 * channel and the lines of analytics.jsonl in the data folder. The journal, the log and the data
 * root are process-wide, so the fixture clears the first two and points the root at a fresh
 * temporary folder before each test. One test compares both outputs event by event, the other
 * blocks the file and counts the warnings.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/core/Journal.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt {
namespace {
namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::Clear();
        Log::Clear();
        DataDirectory::SetRoot(folder.Path());
        file = folder.Path() / "analytics.jsonl";
    }
    test::TempFolder folder;
    fs::path file;
};

TEST_F(AnalyticsTest, EventsAreJournaledAndAppendedAsLines) {
    // A line already in the file tells appending from overwriting: the final text must begin with
    // two setup lines, this one and the new one.
    const std::string earlierRun = "{\"event\":\"setup\"}\n";
    test::WriteFile(file, earlierRun);

    Analytics::Setup();
    Analytics::MissionStarted(3);
    Analytics::MissionFailed();
    Analytics::MissionStarted(3);
    Analytics::MissionComplete();
    Analytics::LevelUp(4);

    const char* expected[] = {
        R"({"event":"setup"})",          R"({"event":"mission_started","level":3})",
        R"({"event":"mission_failed"})", R"({"event":"mission_started","level":3})",
        R"({"event":"mission_complete"})", R"({"event":"level_up","level":4})",
    };
    std::string lines = earlierRun;
    const auto& journal = Journal::Channel("analytics");
    ASSERT_EQ(journal.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(journal[i].dump(), expected[i]);
        lines += std::string(expected[i]) + "\n";
    }
    EXPECT_EQ(test::ReadFile(file), lines);
    auto known = DataDirectory::KnownFiles();
    EXPECT_NE(std::find(known.begin(), known.end(), "analytics.jsonl"), known.end());
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedOnceAndEventsGoOn) {
    // Counts matching lines instead of looking for one, because a warning repeated for each event
    // would be wrong too.
    auto failureLines = [] {
        return std::count_if(Log::Lines().begin(), Log::Lines().end(), [](const LogLine& line) {
            return line.level >= LogLevel::Warning && line.text.find("analytics") != std::string::npos;
        });
    };
    fs::create_directory(file);  // the file's place is taken
    Analytics::Setup();
    Analytics::MissionStarted(1);
    Analytics::MissionFailed();
    EXPECT_EQ(Journal::Channel("analytics").size(), 3u);
    EXPECT_EQ(failureLines(), 1);

    // With the path free again the next event creates the file. It holds that event alone: those
    // that failed to be written stay in the journal and are not caught up on.
    fs::remove(file);
    Analytics::MissionStarted(1);
    EXPECT_EQ(test::ReadFile(file), "{\"event\":\"mission_started\",\"level\":1}\n");
    fs::remove(file);
    fs::create_directory(file);
    Analytics::MissionComplete();
    EXPECT_EQ(failureLines(), 2) << "a new failure after writing worked again is worth a line";
}

}  // namespace
}  // namespace tt
