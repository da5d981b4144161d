// One player action's commit: values and whole files saved together or not at all. Each way a
// save can fail (a folder where the file belongs, a read-only folder, a full disk, a store that
// is not on disk) refuses the commit before anything changes; a commit killed after its
// transaction is finished when the store next opens; links in the data folder are never followed.
#include "platform/storage/SaveBatch.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt {
namespace {
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class SaveBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        PreferenceStore::Close();
        DataDirectory::SetRoot(folder.Path() / "data");
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        PreferenceStore::SetInt("COINS", 100);
        test::WriteFile(Path("Owned.json"), "old");
    }
    void TearDown() override { PreferenceStore::Close(); }
    fs::path Path(const std::string& name) const { return DataDirectory::Root() / name; }
    // A purchase: the wallet and a file.
    static SaveBatch Purchase() {
        SaveBatch batch;
        batch.SetInt("COINS", 40);
        batch.WriteText("Owned.json", "new");
        return batch;
    }
    bool OnlyRegularFilesAndNoPartials() const {
        for (const auto& entry : fs::directory_iterator(DataDirectory::Root()))
            if (AtomicFile::IsPartialName(entry.path().filename().string())) return false;
        return true;
    }
    test::TempFolder folder;
};

TEST_F(SaveBatchTest, ACommitSavesTheValuesAndTheFilesTogether) {
    SaveBatch batch = Purchase();
    EXPECT_EQ(batch.GetInt("COINS", 0), 40) << "a batch reads its own values";
    EXPECT_EQ(batch.PendingText("/Owned.json"), "new") << "and its own files, by any name of them";
    ASSERT_TRUE(batch.Commit(SaveBatch::OnFailure::Refuse));
    EXPECT_EQ(test::ReadFile(Path("Owned.json")), "new");
    EXPECT_EQ(PreferenceStore::HeldFile("Owned.json"), std::nullopt) << "the file is in place: no row is left";
    PreferenceStore::Close();
    PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 40);
    EXPECT_EQ(test::ReadFile(Path("Owned.json")), "new");
    EXPECT_TRUE(OnlyRegularFilesAndNoPartials());
}

// Each way the action cannot be saved: refused with nothing changed, on disk or in memory; with
// KeepInMemory the change holds for the run (reads see it) and still nothing is written.
TEST_F(SaveBatchTest, ACommitThatCannotBeSavedChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data, const fs::path& temp)> fault;  // in a child process
        bool asNobody;                              // root writes anywhere: drop to nobody first
    };
    const Case cases[] = {
        {"a folder where the file belongs",
         [](const fs::path& data, const fs::path&) {
             fs::remove(data / "Owned.json");
             fs::create_directory(data / "Owned.json");
         },
         false},
        {"a full disk", [](const fs::path&, const fs::path&) { test::LimitFileSize(0); }, false},
        {"a store that is not on disk",
         [](const fs::path& data, const fs::path&) {
             test::WriteFile(data / "blocker", "");
             PreferenceStore::Open(data / "blocker" / "prefs.sqlite3");
         },
         false},
        {"a read-only data folder",
         [](const fs::path& data, const fs::path& temp) {
             ::chmod(temp.c_str(), 0755);
             ::chmod(data.c_str(), 0555);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore::Close();  // no connection crosses the fork
        const int code = test::RunInChild([&] {
            PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
            c.fault(DataDirectory::Root(), folder.Path());
            if (c.asNobody) {
                PreferenceStore::Close();
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 20;
                PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
            }
            const int before = PreferenceStore::GetInt("COINS");
            SaveBatch refused = Purchase();
            if (refused.Commit(SaveBatch::OnFailure::Refuse)) return 1;
            if (PreferenceStore::GetInt("COINS") != before) return 2;
            if (PreferenceStore::HeldFile("Owned.json")) return 3;
            SaveBatch kept = Purchase();
            if (kept.Commit(SaveBatch::OnFailure::KeepInMemory)) return 4;
            if (PreferenceStore::GetInt("COINS") != 40 || PreferenceStore::HeldFile("Owned.json") != "new") return 5;
            return 0;
        });
        ::chmod(Path("").c_str(), 0755);
        ASSERT_EQ(code, 0) << "see the step numbers in the child";
        PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
        EXPECT_EQ(PreferenceStore::GetInt("COINS"), 100) << "nothing reached the store";
        if (fs::is_regular_file(Path("Owned.json"))) {
            EXPECT_EQ(test::ReadFile(Path("Owned.json")), "old") << "nothing reached the file";
        } else {
            fs::remove(Path("Owned.json"));
            test::WriteFile(Path("Owned.json"), "old");
        }
        fs::remove(Path("blocker"));
        EXPECT_TRUE(OnlyRegularFilesAndNoPartials());
    }
}

// A commit whose process died after its transaction: the next open writes its files, logs it,
// and drops the row; a row naming a file outside the folder is dropped unwritten.
TEST_F(SaveBatchTest, AnInterruptedCommitIsFinishedWhenTheStoreOpens) {
    PreferenceStore::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path(std::string(PreferenceStore::kFileName)).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO preferences VALUES('COINS', 40);"
                           "INSERT INTO pending_files VALUES('Owned.json', 'new'), ('../outside.json', 'x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    Log::Clear();
    PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
    EXPECT_EQ(test::ReadFile(Path("Owned.json")), "new");
    EXPECT_FALSE(fs::exists(folder.Path() / "outside.json"));
    EXPECT_TRUE(test::Logged("no file of the data folder"));
    bool finished = false;
    for (const LogLine& line : Log::Lines()) finished = finished || line.text.find("finished the interrupted save of Owned.json") != std::string::npos;
    EXPECT_TRUE(finished);
    PreferenceStore::Close();
    test::WriteFile(Path("Owned.json"), "later");
    PreferenceStore::Open(Path(std::string(PreferenceStore::kFileName)));
    EXPECT_EQ(test::ReadFile(Path("Owned.json")), "later") << "the row is gone: it is not written again";
}

// Files of the data folder are never written through a link: the store, its log, an unlock file
// and an appended log. The link's target outside the folder stays as it was.
TEST_F(SaveBatchTest, LinksInTheDataFolderAreNeverFollowed) {
    struct Case {
        const char* what;
        const char* link;                 // the name in the data folder
        std::function<void()> write;      // the game's write of it
        bool replaced;                    // a regular file takes the link's place (else refused)
    };
    const Case cases[] = {
        {"the preference store", "prefs.sqlite3",
         [this] {
             PreferenceStore::Open(Path("prefs.sqlite3"));
             PreferenceStore::SetInt("COINS", 7);
         },
         true},
        {"the store's write-ahead log", "prefs.sqlite3-wal",
         [this] {
             PreferenceStore::Open(Path("prefs.sqlite3"));
             PreferenceStore::SetInt("COINS", 7);
         },
         true},
        {"an unlock file", "Owned.json", [] {
             SaveBatch batch = Purchase();
             batch.Commit(SaveBatch::OnFailure::Refuse);
         },
         true},
        {"an appended log", "analytics.jsonl", [this] { AtomicFile::Append(Path("analytics.jsonl"), "{}\n"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore::Close();
        const fs::path target = folder.Path() / (std::string("outside-") + c.link);
        test::WriteFile(target, "someone else's");
        fs::remove(Path(c.link));
        fs::create_symlink(target, Path(c.link));
        Log::Clear();
        c.write();
        PreferenceStore::Close();
        EXPECT_EQ(test::ReadFile(target), "someone else's");
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(Path(c.link))), !c.replaced);
        EXPECT_TRUE(test::Logged("link"));
        fs::remove(Path(c.link));
    }
}

}  // namespace
}  // namespace tt
