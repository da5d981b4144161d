// Where a state dump goes: a file is replaced in one step (a reader that opened the previous dump
// keeps reading all of it), a missing folder is made, and a link is written through, never
// replaced by a file of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }

TEST(StateDump, ReplacesAFileInOneStepAndWritesThroughALink) {
    TempFolder folder;
    const fs::path file = folder.Path() / "dumps" / "live.json";
    std::string why;
    ASSERT_TRUE(WriteStateDump(file.string(), why)) << why;

    // A follower that opened the first dump holds its file; the next dump must come as a new
    // file in its place, not as a rewrite of the one being read.
    const fs::path held = folder.Path() / "held.json";
    fs::create_hard_link(file, held);
    ASSERT_TRUE(WriteStateDump(file.string(), why)) << why;
    EXPECT_FALSE(fs::equivalent(file, held)) << "the dump was rewritten in place";
    std::ifstream again(file);
    EXPECT_TRUE(nlohmann::json::accept(ReadAll(again)));

    const fs::path link = folder.Path() / "link.json";
    fs::create_symlink(file, link);
    fs::remove(file);
    ASSERT_TRUE(WriteStateDump(link.string(), why)) << why;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
    std::ifstream target(file);
    EXPECT_TRUE(nlohmann::json::accept(ReadAll(target))) << "the dump went where the link points";
}

TEST(StateDump, ReportsAFolderItCannotWrite) {
    TempFolder folder;
    std::ofstream(folder.Path() / "plain") << "x";
    std::string why;
    EXPECT_FALSE(WriteStateDump((folder.Path() / "plain" / "live.json").string(), why));
    EXPECT_NE(why.find("live.json"), std::string::npos) << why;
}

}  // namespace
}  // namespace tt::test
