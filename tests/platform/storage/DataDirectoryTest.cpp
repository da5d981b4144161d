/*
 * Checks how DataDirectory maps names to paths under its root, and what its reads, writes,
 * appends, deletes and moves do when they succeed and when the disk refuses. The fixture puts the
 * root one level inside a temporary folder, so that a name escaping the root would leave a visible
 * trace beside it. Tests act through DataDirectory and then look at the folder and the log
 * directly. Failures that need a limited or dead process are staged in a child.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt {
namespace {
namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        DataDirectory::SetRoot(folder.Path() / "data");
        // Read back instead of built again, so that the tests compare against the root in the form
        // DataDirectory keeps it.
        root = DataDirectory::Root();
    }
    // Every file in the data folder, to catch leftovers.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        // The order of a directory iterator is unspecified, hence the sort. It does not descend,
        // so a subfolder counts as one name.
        for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempFolder folder;
    fs::path root;
};

TEST_F(DataDirectoryTest, SetRootCreatesTheFolder) {
    EXPECT_TRUE(fs::is_directory(root));
    // Joining an empty part adds a trailing separator to the path.
    DataDirectory::SetRoot(folder.Path() / "a" / "b" / "");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a" / "b"));
    EXPECT_EQ(DataDirectory::Root(), folder.Path() / "a" / "b");  // no trailing separator kept
}

TEST_F(DataDirectoryTest, AFolderThatCannotBeMadeIsLoggedAndEveryWriteFails) {
    WriteFile(folder.Path() / "file", "a file where a folder should be");
    // A regular file as the parent makes creation fail for any user, which missing permissions
    // would not do for root.
    const fs::path unmade = folder.Path() / "file" / "data";
    DataDirectory::SetRoot(unmade);  // the game still starts on it
    EXPECT_TRUE(test::Logged("cannot be created"));
    EXPECT_EQ(DataDirectory::Root(), unmade);
    EXPECT_FALSE(DataDirectory::Exists("UnlockedPatterns.json"));
    EXPECT_EQ(DataDirectory::ReadText("UnlockedPatterns.json"), std::nullopt);
    // Without this, the next check could be met by a line logged before the write.
    Log::Clear();
    EXPECT_FALSE(DataDirectory::WriteText("UnlockedPatterns.json", "{}"));
    EXPECT_TRUE(test::Logged("UnlockedPatterns.json"));
    EXPECT_FALSE(DataDirectory::AppendText("analytics.jsonl", "{}\n"));
}

TEST_F(DataDirectoryTest, NamesMapInsideTheRootOrAreRejected) {
    struct Case {
        std::string name;      // as the game passes it; "@" stands for the root's own path
        std::string expected;  // path relative to the root, or "" when the name must be rejected
    };
    // One leading slash is accepted for a bare file name, but a longer absolute path must begin
    // with the root: "/etc/passwd" is rejected, not read as "etc/passwd" inside. Dots are resolved
    // before judging, so "a/../b.json" stays inside while "a/../../outside.json" climbs out. Names
    // that end up at a folder instead of a file are rejected as well.
    const Case cases[] = {
        {"UnlockedPatterns.json", "UnlockedPatterns.json"},
        {"/UnlockedPatterns.json", "UnlockedPatterns.json"},
        {"@/UnlockedPatterns.json", "UnlockedPatterns.json"},
        {"replays/run.json", "replays/run.json"},
        {"a/../b.json", "b.json"},
        {"./c.json", "c.json"},
        {"@/sub/../d.json", "d.json"},
        {"", ""},
        {"/", ""},
        {".", ""},
        {"sub/", ""},
        {"..", ""},
        {"../outside.json", ""},
        {"a/../../outside.json", ""},
        {"/../outside.json", ""},
        {"/etc/passwd", ""},
        {"//etc", ""},
        {"@", ""},
        {"@2/sibling.json", ""},  // a sibling folder whose name starts like the root's
        {"@/../outside.json", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        // Only the "@" is replaced, with nothing put between, so "@2/sibling.json" becomes the
        // path of a folder "data2" beside the root. A check that merely compared the start of the
        // string would let it through.
        if (name.starts_with("@")) name = root.string() + name.substr(1);
        SCOPED_TRACE("name \"" + name + "\"");
        if (c.expected.empty()) {
            // A bad name is a caller's mistake and throws, unlike a disk failure, which is logged
            // and returned as false.
            EXPECT_THROW(DataDirectory::PathOf(name), std::invalid_argument);
            EXPECT_THROW(DataDirectory::WriteText(name, "x"), std::invalid_argument);
        } else {
            EXPECT_EQ(DataDirectory::PathOf(name), root / c.expected);
            EXPECT_EQ(DataDirectory::NormalName(name), c.expected);
        }
    }
    // Accepted names were only mapped above, so this also shows that PathOf does not create
    // folders such as "replays".
    EXPECT_EQ(Listing(), std::vector<std::string>{});  // rejected writes left nothing anywhere
    EXPECT_FALSE(fs::exists(folder.Path() / "outside.json"));
}

TEST_F(DataDirectoryTest, WriteReadDeleteRoundTrip) {
    EXPECT_FALSE(DataDirectory::Exists("/UnlockedPatterns.json"));
    EXPECT_EQ(DataDirectory::ReadText("UnlockedPatterns.json"), std::nullopt);
    EXPECT_FALSE(DataDirectory::Delete("UnlockedPatterns.json"));

    const std::string first = R"({"tail_id":0,"patterns":[]})";
    // The length is given because the text contains a zero byte; built from the pointer alone, the
    // string would end after 10 characters.
    const std::string second = std::string("{\"bytes\":\"\0\xff\",\"x\":1}", 20);  // not just text
    // Written with a leading slash and read without one, then the other way round below: both
    // spellings mean the same file.
    ASSERT_TRUE(DataDirectory::WriteText("/UnlockedPatterns.json", first));
    EXPECT_TRUE(DataDirectory::Exists("UnlockedPatterns.json"));
    EXPECT_EQ(DataDirectory::ReadText("UnlockedPatterns.json"), first);
    ASSERT_TRUE(DataDirectory::WriteText("UnlockedPatterns.json", second));
    EXPECT_EQ(DataDirectory::ReadText("/UnlockedPatterns.json"), second);
    ASSERT_TRUE(DataDirectory::WriteText("empty.json", ""));
    // An empty file reads as an empty string, which callers can tell from nullopt for a missing
    // one.
    EXPECT_EQ(DataDirectory::ReadText("empty.json"), "");
    // The subfolder does not exist yet; the write has to create it.
    ASSERT_TRUE(DataDirectory::WriteText("replays/run.json", "{}"));
    EXPECT_EQ(ReadFile(root / "replays" / "run.json"), "{}");

    // Sorted by byte value, so the capital letter comes first.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"UnlockedPatterns.json", "empty.json", "replays"}));
    EXPECT_TRUE(DataDirectory::Delete("UnlockedPatterns.json"));
    EXPECT_FALSE(DataDirectory::Exists("UnlockedPatterns.json"));
    EXPECT_FALSE(test::Logged(""));  // none of this is worth a warning
}

TEST_F(DataDirectoryTest, AppendKeepsEarlierLines) {
    ASSERT_TRUE(DataDirectory::AppendText("log.jsonl", "one\n"));
    ASSERT_TRUE(DataDirectory::AppendText("/log.jsonl", "two\n"));
    EXPECT_EQ(DataDirectory::ReadText("log.jsonl"), "one\ntwo\n");
}

TEST_F(DataDirectoryTest, AFolderInPlaceOfAFileIsReportedNotRead) {
    // A folder under the file's name is an error, not absence: Exists says false as for a missing
    // file, but reading it also leaves a log line.
    fs::create_directory(root / "UnlockedHairMaterials.json");
    EXPECT_EQ(DataDirectory::ReadText("UnlockedHairMaterials.json"), std::nullopt);
    EXPECT_TRUE(test::Logged("UnlockedHairMaterials.json"));
    EXPECT_FALSE(DataDirectory::Exists("UnlockedHairMaterials.json"));
    // Cleared so that the line looked for next can only come from the delete.
    Log::Clear();
    EXPECT_FALSE(DataDirectory::Delete("UnlockedHairMaterials.json"));
    EXPECT_TRUE(test::Logged("folder"));
    EXPECT_FALSE(DataDirectory::WriteText("UnlockedHairMaterials.json", "{}"));  // rename onto a folder fails
    EXPECT_TRUE(fs::is_directory(root / "UnlockedHairMaterials.json"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"UnlockedHairMaterials.json"});  // no temporary left
}

TEST_F(DataDirectoryTest, FailedWriteLeavesThePreviousFileWhole) {
    const std::string previous(3000, 'p');
    ASSERT_TRUE(DataDirectory::WriteText("UnlockedPatterns.json", previous));
    // A full disk, simulated by a file size limit in a child so this process keeps writing freely.
    int code = test::RunInChild([] {
        test::LimitFileSize(1024);
        // The 4096 bytes exceed the limit of 1024, so the write fails partway. The old 3000-byte
        // file is untouched because the new content does not go straight into it.
        bool written = DataDirectory::WriteText("UnlockedPatterns.json", std::string(4096, 'n'));
        // The child has its own copy of the log, so it checks the message itself and hands the
        // result back as its exit code.
        return written ? 1 : test::Logged("UnlockedPatterns.json") ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "1: the write claimed success, 2: the failure was not logged";
    EXPECT_EQ(ReadFile(root / "UnlockedPatterns.json"), previous);
    // The broken-off temporary must be removed at once, not left for the next start.
    EXPECT_EQ(Listing(), std::vector<std::string>{"UnlockedPatterns.json"});
}

TEST_F(DataDirectoryTest, MoveAsideKeepsEveryDamagedCopy) {
    // With no file to move there is no new name to return.
    EXPECT_EQ(DataDirectory::MoveAside("UnlockedPatterns.json"), std::nullopt);
    WriteFile(root / "UnlockedPatterns.json", "garbage 1");
    EXPECT_EQ(DataDirectory::MoveAside("/UnlockedPatterns.json"), "UnlockedPatterns.json.damaged-1");
    WriteFile(root / "UnlockedPatterns.json", "garbage 2");
    // The first copy still holds number 1, so the second gets number 2 instead of replacing it.
    EXPECT_EQ(DataDirectory::MoveAside("UnlockedPatterns.json"), "UnlockedPatterns.json.damaged-2");
    EXPECT_FALSE(DataDirectory::Exists("UnlockedPatterns.json"));
    EXPECT_EQ(ReadFile(root / "UnlockedPatterns.json.damaged-1"), "garbage 1");
    EXPECT_EQ(ReadFile(root / "UnlockedPatterns.json.damaged-2"), "garbage 2");
    EXPECT_TRUE(test::Logged("UnlockedPatterns.json.damaged-2"));
}

TEST_F(DataDirectoryTest, KnownFilesListTouchedAndRegisteredNamesOnce) {
    DataDirectory::RegisterKnownFile("/UnlockedHairMaterials.json");
    DataDirectory::RegisterKnownFile("UnlockedHairMaterials.json");
    // Asking about a missing file is enough to make its name known.
    DataDirectory::Exists("checked.json");
    DataDirectory::WriteText("written.json", "{}");
    auto known = DataDirectory::KnownFiles();
    // Looked up one by one, so other names in the list do not disturb the test. The count of 1
    // shows that the two spellings registered above were merged.
    for (const char* name : {"UnlockedHairMaterials.json", "checked.json", "written.json"}) {
        EXPECT_EQ(std::count(known.begin(), known.end(), name), 1) << name;
    }
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
    EXPECT_THROW(DataDirectory::RegisterKnownFile("../x.json"), std::invalid_argument);
}

TEST_F(DataDirectoryTest, SetRootRemovesOnlyUnfinishedWritesOfDeadProcesses) {
    // A child that dies between creating its temporary file and renaming it.
    test::RunInChild([&] {
        // Here getpid() gives the child's own number, which belongs to no running process once
        // RunInChild has returned, unlike the parent's number in the name below.
        WriteFile(root / (".UnlockedPatterns.json.partial-" + std::to_string(::getpid()) + "-1"), "half");
        return 0;
    });
    const std::string live = ".x.json.partial-" + std::to_string(::getpid()) + "-7";  // ours: still writing
    // The second name resembles a temporary but carries no process number, and the third is a
    // finished file; both must survive along with the live write.
    for (const std::string& name : {live, std::string(".partial-notes"), std::string("UnlockedPatterns.json")}) {
        WriteFile(root / name, "keep");
    }
    // Setting the same root again is what triggers the cleanup.
    DataDirectory::SetRoot(root);
    EXPECT_EQ(Listing(), (std::vector<std::string>{".partial-notes", live, "UnlockedPatterns.json"}));
}

}  // namespace
}  // namespace tt
