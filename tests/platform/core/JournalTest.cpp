// The in-memory journals (the service records and the debug log) keep their newest entries once
// full: each new one drops the oldest, so a long soak keeps a bounded, ordered tail of both.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Journal.h"
#include "platform/core/Log.h"

namespace tt {
namespace {

TEST(Journals, KeepTheNewestEntriesInOrderOnceFull) {
    Journal::Clear();
    const size_t extra = 3;
    for (size_t i = 0; i < Journal::kMaxRecords + extra; ++i) Journal::Record("sounds", {{"n", i}});
    ASSERT_EQ(Journal::Size("sounds"), Journal::kMaxRecords);
    const auto records = Journal::Channel("sounds");
    EXPECT_EQ(records.front()["n"], extra);
    EXPECT_EQ(records.back()["n"], Journal::kMaxRecords + extra - 1);
    EXPECT_EQ(Journal::Size("haptics"), 0u) << "channels are kept apart";
    Journal::Clear();

    Log::Clear();
    Log::SetEchoLevel(LogLevel::Error);
    for (size_t i = 0; i < Log::kMaxKeptLines + extra; ++i) Log::Debug(std::to_string(i));
    ASSERT_EQ(Log::Lines().size(), Log::kMaxKeptLines);
    EXPECT_EQ(Log::Lines().front().text, std::to_string(extra));
    EXPECT_EQ(Log::Lines().back().text, std::to_string(Log::kMaxKeptLines + extra - 1));
    Log::Clear();
    Log::SetEchoLevel(LogLevel::Info);
}

}  // namespace
}  // namespace tt
