// The game on a data folder it cannot write: a folder that cannot be made, a read-only folder and
// a full disk. Each run must log what failed, come up playable, show the player's saved values and
// leave the saved files exactly as they were (nothing moved aside as damaged, nothing truncated).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveData.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/reliability/GameRun.h"

namespace tt::test {
namespace {
namespace fs = std::filesystem;

const std::map<std::string, int> kSavedPrefs = {{"COINS", 777}, {"HIGH_SCORE", 55}};

struct Case {
    const char* name;
    StorageFault fault;
    bool saved;          // the folder holds a player's progress before the run
    bool parentIsAFile;  // the data folder's path runs through a regular file
    const char* logged;  // part of the warning or error line that says what failed
};

const Case kCases[] = {
    {"data folder under a regular file", StorageFault::None, false, true, "cannot be created"},
    {"read-only data folder", StorageFault::ReadOnly, true, false, "saved values are read"},
    {"full disk", StorageFault::FullDisk, true, false, "saved values are read"},
    {"full disk on a fresh install", StorageFault::FullDisk, false, false, "keeping preferences in memory"},
};

// Every file of the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

void SaveProgress(const fs::path& dataDir) {
    DataDirectory::SetRoot(dataDir);
    PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    for (const auto& [key, value] : kSavedPrefs) PreferenceStore::SetInt(key, value);
    SaveData::AddAvailablePattern(0, true);
    SaveData::AddAvailablePattern(2, true);
    SaveData::AddAvailableHairMaterial(1, true);
    PreferenceStore::Close();  // checkpoints the log into the database file
}

TEST(UnwritableData, GameLogsPlaysAndKeepsTheSavedFiles) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        TempFolder folder;
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
        fs::path dataDir = folder.Path() / "data";
        if (c.parentIsAFile) {
            WriteFile(folder.Path() / "file", "");
            dataDir = folder.Path() / "file" / "data";
        }
        if (c.saved) SaveProgress(dataDir);
        std::map<std::string, std::string> before = c.saved ? Contents(dataDir) : std::map<std::string, std::string>{};
        if (c.fault == StorageFault::ReadOnly) ::chmod(dataDir.c_str(), 0555);

        GameRun run = RunGame(dataDir, folder.Path(), c.fault);
        if (c.fault == StorageFault::ReadOnly) ::chmod(dataDir.c_str(), 0755);
        if (!run.failure.empty()) {
            ADD_FAILURE() << run.failure;  // a machine where the fault cannot be made is a setup fault, not a pass
            continue;
        }
        ExpectPlayable(run);
        if (run.dumps.empty()) continue;
        const nlohmann::json& home = run.dumps[0];
        EXPECT_TRUE(DumpLogged(home, c.logged)) << home["services"]["log"].dump(1);
        if (!c.saved) continue;

        for (const auto& [key, value] : kSavedPrefs) EXPECT_EQ(home["prefs"].value(key, -1), value) << key;
        const nlohmann::json& patterns = home["files"]["UnlockedPatterns.json"];
        ASSERT_TRUE(patterns.is_object());
        EXPECT_EQ(patterns["patterns"].size(), 2u);
        // The saved files are untouched: the same bytes, nothing set aside as damaged. (A full disk
        // may leave SQLite's empty log files beside the database.)
        std::map<std::string, std::string> after = Contents(dataDir);
        for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name << " changed";
        for (const auto& [name, bytes] : after) {
            EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
            if (!before.count(name)) {
                EXPECT_TRUE(bytes.empty()) << name << " was written on a full disk";
            }
        }
    }
}

}  // namespace
}  // namespace tt::test
