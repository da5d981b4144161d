#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt {
namespace {
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        PreferenceStore::Close();
        DataDirectory::SetRoot(folder.Path() / "data");
        file = DataDirectory::Root() / "prefs.sqlite3";
    }
    void TearDown() override { PreferenceStore::Close(); }
    void Reopen() {
        PreferenceStore::Close();
        PreferenceStore::Open(file);
    }
    // Runs SQL on the database file directly, as another tool (or a hand edit) would.
    void RunSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    test::TempFolder folder;
    fs::path file;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
    const std::map<std::string, int32_t> stored = {
        {"COINS", 250},
        {"HIGH_SCORE", INT32_MAX},
        {"debt", INT32_MIN},
        {"zero", 0},
        {"", 4},                         // empty key
        {"it's'; DROP TABLE x;--", 5},   // quotes reach SQLite as data, never as SQL
        {std::string("a\0b", 3), 6},     // a key is the whole view, not a C string
        {"a", 7},
        {"perle \xc3\xa9", 8},
    };
    PreferenceStore::Open(file);
    EXPECT_TRUE(PreferenceStore::IsPersistent());
    PreferenceStore::SetInt("COINS", 1);  // overwritten below
    for (const auto& [key, value] : stored) PreferenceStore::SetInt(key, value);
    Reopen();
    EXPECT_EQ(PreferenceStore::All(), stored);
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 250);
    EXPECT_EQ(PreferenceStore::GetInt("a"), 7);
    EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL", 1), 1);
    EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL"), 0);
    EXPECT_FALSE(PreferenceStore::HasKey("TEMPLEVEL"));
    EXPECT_FALSE(test::Logged(""));
}

TEST_F(PreferenceStoreTest, DeletesAreStoredToo) {
    PreferenceStore::Open(file);
    for (const char* key : {"COINS", "VIBRATE", "LEVEL"}) PreferenceStore::SetInt(key, 1);
    PreferenceStore::DeleteKey("VIBRATE");
    PreferenceStore::DeleteKey("never-set");
    EXPECT_FALSE(PreferenceStore::HasKey("VIBRATE"));
    Reopen();
    EXPECT_EQ(PreferenceStore::All(), (std::map<std::string, int32_t>{{"COINS", 1}, {"LEVEL", 1}}));
    PreferenceStore::DeleteAll();
    EXPECT_TRUE(PreferenceStore::All().empty());
    Reopen();
    EXPECT_TRUE(PreferenceStore::All().empty());
}

TEST_F(PreferenceStoreTest, FirstUseOpensTheDataDirectoryFile) {
    EXPECT_FALSE(PreferenceStore::IsOpen());
    PreferenceStore::SetInt("COINS", 9);
    EXPECT_TRUE(PreferenceStore::IsOpen());
    EXPECT_TRUE(fs::exists(file));
    auto known = DataDirectory::KnownFiles();
    EXPECT_NE(std::find(known.begin(), known.end(), "prefs.sqlite3"), known.end());
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 9);
}

TEST_F(PreferenceStoreTest, DamagedDatabaseIsMovedAsideAndReplaced) {
    // A real database with enough keys to span many pages, to be cut short below.
    auto fullDatabase = [&] {
        PreferenceStore::Open(file);
        for (int i = 0; i < 3000; ++i) PreferenceStore::SetInt("key-with-a-long-name-" + std::to_string(i), i);
        PreferenceStore::Close();
        return test::ReadFile(file);
    };
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    struct Case {
        const char* what;
        std::function<std::string()> make;  // writes the file's damage and returns the bytes to keep
        bool damaged;                       // false: the file is fine and must be used as it is
    };
    const Case cases[] = {
        {"garbage bytes", [&] { return garbage; }, true},
        {"database header then garbage", [&] { return std::string("SQLite format 3\0", 16) + garbage; }, true},
        {"database cut in half", [&] { std::string db = fullDatabase(); return db.substr(0, db.size() / 2); }, true},
        {"empty file", [] { return std::string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore::Close();
        fs::remove_all(DataDirectory::Root());
        fs::create_directories(DataDirectory::Root());
        Log::Clear();
        std::string bytes = c.make();
        test::WriteFile(file, bytes);

        PreferenceStore::Open(file);
        EXPECT_TRUE(PreferenceStore::IsPersistent());
        EXPECT_TRUE(PreferenceStore::All().empty());
        EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL", 1), 1);
        fs::path aside = file.string() + ".damaged-1";
        EXPECT_EQ(fs::exists(aside), c.damaged);
        EXPECT_EQ(test::Logged("damaged"), c.damaged);
        if (bytes.empty()) {
            EXPECT_TRUE(test::Logged("is empty")) << "an empty store is logged";
        }
        if (c.damaged) {
            EXPECT_EQ(test::ReadFile(aside), bytes);
        }
        PreferenceStore::SetInt("COINS", 42);
        Reopen();
        EXPECT_EQ(PreferenceStore::GetInt("COINS"), 42);
    }
}

// Only SQLite's own word that the file is corrupt moves it aside: a store whose log cannot be
// opened is unavailable for the run (its values read, changes in memory, one log line), and the
// next start that can open it finds every value.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedIsReadNotReset) {
    struct Case {
        const char* companion;  // made a folder
        bool persistent;        // SQLite still writes (it keeps the -shm index in memory then)
    };
    for (const auto& [companion, persistent] : {Case{"-wal", false}, Case{"-shm", true}}) {
        SCOPED_TRACE(std::string("a folder in place of ") + companion);
        PreferenceStore::Close();
        fs::remove_all(DataDirectory::Root());
        fs::create_directories(DataDirectory::Root());
        PreferenceStore::Open(file);
        PreferenceStore::SetInt("COINS", 400);
        PreferenceStore::SetInt("TEMPLEVEL", 5);
        PreferenceStore::Close();
        const fs::path blocked = file.string() + companion;
        fs::remove(blocked);
        fs::create_directory(blocked);
        Log::Clear();
        PreferenceStore::Open(file);
        EXPECT_EQ(PreferenceStore::IsPersistent(), persistent);
        EXPECT_EQ(PreferenceStore::GetInt("COINS"), 400) << "the saved values are read";
        EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL", 1), 5);
        EXPECT_FALSE(fs::exists(file.string() + ".damaged-1")) << "never moved aside";
        int lines = 0;
        for (const LogLine& line : Log::Lines()) lines += line.level >= LogLevel::Warning;
        EXPECT_EQ(lines, persistent ? 0 : 1) << "one log line when it is unavailable";
        if (persistent) continue;
        PreferenceStore::SetInt("COINS", 1);
        EXPECT_EQ(PreferenceStore::GetInt("COINS"), 1) << "changes hold for the run";
        PreferenceStore::Close();
        fs::remove(blocked);
        PreferenceStore::Open(file);
        EXPECT_TRUE(PreferenceStore::IsPersistent());
        EXPECT_EQ(PreferenceStore::GetInt("COINS"), 400) << "nothing was lost or reset";
    }
}

// Another program's database is no damage SQLite reports: it is left as it is and the store runs
// in memory, never moved aside.
TEST_F(PreferenceStoreTest, ForeignSchemaIsLeftAloneAndTheStoreRunsInMemory) {
    RunSql("CREATE TABLE preferences(name TEXT, amount REAL)");
    RunSql("INSERT INTO preferences VALUES('theirs', 1.5)");
    PreferenceStore::Open(file);
    EXPECT_FALSE(PreferenceStore::IsPersistent());
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    EXPECT_TRUE(test::Logged("cannot open"));
    PreferenceStore::SetInt("COINS", 3);
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 3) << "for this run";
    PreferenceStore::Close();
    EXPECT_NE(test::ReadFile(file).find("theirs"), std::string::npos) << "their row is still there";
}

TEST_F(PreferenceStoreTest, ValuesThatAreNotInt32ReadAsTheirDefault) {
    PreferenceStore::Open(file);
    PreferenceStore::Close();
    RunSql("INSERT INTO preferences VALUES('COINS', 'many'), ('HIGH_SCORE', 5000000000), ('LEVEL', 4)");
    PreferenceStore::Open(file);
    EXPECT_EQ(PreferenceStore::GetInt("COINS", 100), 100);
    EXPECT_EQ(PreferenceStore::GetInt("HIGH_SCORE", 0), 0);
    EXPECT_EQ(PreferenceStore::GetInt("LEVEL"), 4);
    EXPECT_TRUE(test::Logged("COINS"));
    EXPECT_TRUE(test::Logged("HIGH_SCORE"));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));  // one odd row is not a damaged database
}

TEST_F(PreferenceStoreTest, RunsInMemoryWhenNoDatabaseCanBeMade) {
    test::WriteFile(DataDirectory::Root() / "blocker", "a file where a folder should be");
    PreferenceStore::Open(DataDirectory::Root() / "blocker" / "prefs.sqlite3");
    EXPECT_TRUE(PreferenceStore::IsOpen());
    EXPECT_FALSE(PreferenceStore::IsPersistent());
    EXPECT_TRUE(test::Logged("in memory"));
    PreferenceStore::SetInt("COINS", 12);
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 12);
    PreferenceStore::DeleteKey("COINS");
    EXPECT_FALSE(PreferenceStore::HasKey("COINS"));
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedKeptInMemoryAndLaterWritesWork) {
    int code = test::RunInChild([&] {
        PreferenceStore::Open(file);
        PreferenceStore::SetInt("LEVEL", 2);
        test::LimitFileSize(0);  // the disk is full
        PreferenceStore::SetInt("COINS", 250);
        if (!test::Logged("not saved")) return 1;
        if (PreferenceStore::GetInt("COINS") != 250) return 2;
        test::LimitFileSize(-1);  // space again
        Log::Clear();
        PreferenceStore::SetInt("TEMPLEVEL", 3);
        return test::Logged("") ? 3 : 0;
    });
    ASSERT_EQ(code, 0) << "1: failure not logged, 2: value not kept in memory, 3: a later write failed";
    PreferenceStore::Open(file);
    EXPECT_EQ(PreferenceStore::All(), (std::map<std::string, int32_t>{{"LEVEL", 2}, {"TEMPLEVEL", 3}}));
}

// Opening on a full disk fails while writing the journal files, which says nothing about the
// database: it must stay where it is, and the run must see its values.
TEST_F(PreferenceStoreTest, OpeningOnAFullDiskReadsTheSavedValuesAndMovesNothingAside) {
    PreferenceStore::Open(file);
    PreferenceStore::SetInt("COINS", 640);
    PreferenceStore::SetInt("LEVEL", 4);
    PreferenceStore::Close();
    const std::string saved = test::ReadFile(file);
    int code = test::RunInChild([&] {
        test::LimitFileSize(0);
        PreferenceStore::Open(file);
        if (PreferenceStore::IsPersistent()) return 1;
        if (!test::Logged("saved values are read")) return 2;
        if (PreferenceStore::GetInt("COINS") != 640 || PreferenceStore::GetInt("LEVEL") != 4) return 3;
        PreferenceStore::SetInt("COINS", 700);  // kept for the run only
        return PreferenceStore::GetInt("COINS") == 700 ? 0 : 4;
    });
    ASSERT_EQ(code, 0) << "1: opened for writing, 2: not logged, 3: saved values not read, 4: a change not kept";
    EXPECT_EQ(test::ReadFile(file), saved);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    PreferenceStore::Open(file);
    EXPECT_EQ(PreferenceStore::All(), (std::map<std::string, int32_t>{{"COINS", 640}, {"LEVEL", 4}}));
}

}  // namespace
}  // namespace tt
