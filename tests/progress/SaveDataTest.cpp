// The unlock files: byte-exact contents, adding and updating entries, clearing, damaged files
// set aside with what can be read recovered, and failed writes that leave the previous file whole.
#include "progress/SaveData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Log.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// One unlock file and its operations, so every case runs on both files.
struct UnlockFile {
    const char* name;                                    // the file in the data directory
    const char* idKey;                                   // "tail_id" or "hair_id"
    std::function<void(int, bool, bool)> add;            // AddAvailable...
    std::function<std::optional<std::vector<int>>()> ids;  // the IDs read back, nothing when absent
};

std::vector<UnlockFile> BothFiles() {
    return {
        {"UnlockedPatterns.json", "tail_id", [](int id, bool p, bool w) { SaveData::AddAvailablePattern(id, p, w); },
         []() -> std::optional<std::vector<int>> {
             auto r = SaveData::ReadUnlockedPatternsFromJson();
             if (!r) return std::nullopt;
             std::vector<int> ids;
             for (auto& e : r->patterns) ids.push_back(e.ID);
             return ids;
         }},
        {"UnlockedHairMaterials.json", "hair_id",
         [](int id, bool p, bool w) { SaveData::AddAvailableHairMaterial(id, p, w); },
         []() -> std::optional<std::vector<int>> {
             auto r = SaveData::ReadUnlockedHairMaterialsFromJson();
             if (!r) return std::nullopt;
             std::vector<int> ids;
             for (auto& e : r->patterns) ids.push_back(e.ID);
             return ids;
         }},
    };
}

using Entries = std::vector<std::tuple<int, bool, bool>>;  // ID, payed, watchVideo

// The compact text of a file holding `entries`.
std::string FileText(const UnlockFile& f, const Entries& entries) {
    std::string s = std::string("{\"") + f.idKey + "\":0,\"patterns\":[";
    bool first = true;
    for (auto [id, payed, video] : entries) {
        if (!first) s += ",";
        first = false;
        s += "{\"ID\":" + std::to_string(id) + ",\"payed\":" + (payed ? "true" : "false") +
             ",\"watchVideo\":" + (video ? "true" : "false") + "}";
    }
    return s + "]}";
}

class SaveDataTest : public GameTestScene {
protected:
    fs::path File(const std::string& name) const { return dataDir / name; }
    std::optional<std::string> Text(const std::string& name) const {
        if (!fs::exists(File(name))) return std::nullopt;
        return ReadFile(File(name));
    }
    // Removes the unlock files and whatever was set aside, keeping the preference store.
    void RemoveUnlockFiles() const {
        for (const std::string& n : Listing()) fs::remove(dataDir / n);
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dataDir)) {
            std::string n = e.path().filename().string();
            if (n.rfind("prefs.sqlite3", 0) != 0) names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveDataTest, FilesAreTheCompactRecordsByteForByte) {
    EXPECT_EQ(SaveData::ReadUnlockedPatternsFromJson(), std::nullopt) << "an absent file reads as nothing";
    EXPECT_EQ(SaveData::ReadUnlockedHairMaterialsFromJson(), std::nullopt);

    // The shop's default entries, then the first prize.
    SaveData::AddAvailablePattern(0, true, false);
    SaveData::AddAvailablePattern(1, true, false);
    SaveData::AddAvailableHairMaterial(0, true, false);
    EXPECT_EQ(Text("UnlockedPatterns.json"),
              R"({"tail_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":1,"payed":true,"watchVideo":false}]})");
    EXPECT_EQ(Text("UnlockedHairMaterials.json"), R"({"hair_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false}]})");

    UnlockedHairMaterials hairs;
    hairs.patterns = {{4, false, true}};
    SaveData::SaveUnlockedHairMaterialsToJson(hairs);
    EXPECT_EQ(Text("UnlockedHairMaterials.json"), R"({"hair_id":0,"patterns":[{"ID":4,"payed":false,"watchVideo":true}]})");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"UnlockedHairMaterials.json", "UnlockedPatterns.json"}))
        << "no temporary or damaged files";
}

TEST_F(SaveDataTest, AddingAppendsOrReplacesTheFlagsInPlace) {
    for (const UnlockFile& f : BothFiles()) {
        SCOPED_TRACE(f.name);
        f.add(3, true, false);
        EXPECT_EQ(Text(f.name), FileText(f, {{3, true, false}})) << "created by the first add";
        f.add(5, true, false);
        f.add(7, false, true);
        f.add(5, false, false);  // the default flags clear a stored paid
        f.add(3, false, true);
        EXPECT_EQ(Text(f.name), FileText(f, {{3, false, true}, {5, false, false}, {7, false, true}}))
            << "same count, same places, flags replaced not combined";
        EXPECT_EQ(f.ids(), (std::vector<int>{3, 5, 7}));
    }
    SaveData::AddAvailablePattern(7, true, false);
    SaveData::AddAvailablePattern(7);  // the default flags: unpaid, no video
    EXPECT_EQ(SaveData::ReadUnlockedPatternsFromJson()->patterns[2].paid, false);
    SaveData::AddAvailableHairMaterial(7, true, true);
    SaveData::AddAvailableHairMaterial(7);
    EXPECT_EQ(SaveData::ReadUnlockedHairMaterialsFromJson()->patterns[2].watchVideo, false);
}

TEST_F(SaveDataTest, ADamagedFileIsSetAsideAndWhatCanBeReadIsKept) {
    struct Case {
        const char* what;
        std::string text;   // the damaged file, %s standing for the record's id key
        Entries recovered;  // what reads back (none: the read yields nothing)
    };
    const std::vector<Case> cases = {
        {"cut short mid-entry", R"({"%s":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":4,"pay)", {{0, true, false}}},
        {"a member of the wrong type", R"({"%s":"zero","patterns":[{"ID":2,"payed":true,"watchVideo":true}]})", {{2, true, true}}},
        {"an unreadable flag", R"({"%s":0,"patterns":[{"ID":2,"payed":"yes","watchVideo":false},{"ID":3,"payed":true,"watchVideo":false}]})",
         {{2, false, false}, {3, true, false}}},
        {"a repeated ID keeps the first",
         R"({"%s":0,"patterns":[{"ID":1,"payed":true,"watchVideo":false},{"ID":1,"payed":false,"watchVideo":false},{"ID)",
         {{1, true, false}}},
        {"a repeated ID is paid if any of its entries is",
         R"({"%s":0,"patterns":[{"ID":1,"payed":false,"watchVideo":false},{"ID":1,"payed":true,"watchVideo":false},{"ID)",
         {{1, true, false}}},
        {"not JSON at all", "\x01\x02 garbage", {}},
        {"an empty file", "", {}},
        // A write cut short by a power loss, the rest of its block left as zero bytes.
        {"cut short, then 64 KB of zero bytes",
         R"({"%s":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":4,"pay)" + std::string(65536, '\0'),
         {{0, true, false}}},
        {"100,000 nested brackets after an entry",
         R"({"%s":0,"patterns":[{"ID":3,"payed":true,"watchVideo":false},)" + std::string(100000, '['), {{3, true, false}}},
        {"an entry holding a list", R"({"%s":0,"patterns":[{"ID":5,"payed":[true],"watchVideo":false},{"ID":6,"payed":true}],)",
         {{6, true, false}}},
    };
    for (const UnlockFile& f : BothFiles()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            RemoveUnlockFiles();
            Log::Clear();
            std::string damaged = c.text;
            if (auto at = damaged.find("%s"); at != std::string::npos) damaged.replace(at, 2, f.idKey);
            WriteFile(File(f.name), damaged);

            const auto ids = f.ids();
            EXPECT_TRUE(ReadFile(File(std::string(f.name) + ".damaged-1")) == damaged) << "the damaged file is kept aside whole";
            EXPECT_TRUE(Logged(f.name)) << "and the damage is logged";
            if (c.recovered.empty()) {
                EXPECT_EQ(ids, std::nullopt);
                EXPECT_FALSE(fs::exists(File(f.name))) << "nothing readable: the list starts afresh";
                continue;
            }
            ASSERT_TRUE(ids);
            EXPECT_EQ(ids->size(), c.recovered.size());
            EXPECT_EQ(Text(f.name), FileText(f, c.recovered)) << "the recovered entries are written back";

            // The next add builds on the recovered entries, and the file is sound again.
            f.add(9, true, false);
            Entries after = c.recovered;
            after.emplace_back(9, true, false);
            EXPECT_EQ(Text(f.name), FileText(f, after));
            EXPECT_FALSE(fs::exists(File(std::string(f.name) + ".damaged-2")));
        }
    }
}

// A well-formed file that lists an ID more than once (a hand edit, an old build): the ID counts
// once, at its first place, paid if any of its entries is; the next write keeps one entry per ID.
TEST_F(SaveDataTest, ARepeatedIdCountsOnceAndIsPaidIfAnyEntryIs) {
    for (const UnlockFile& f : BothFiles()) {
        SCOPED_TRACE(f.name);
        RemoveUnlockFiles();
        WriteFile(File(f.name), FileText(f, {{2, false, false}, {0, true, false}, {2, true, false}, {0, false, true}}));
        EXPECT_EQ(f.ids(), (std::vector<int>{2, 0}));
        f.add(7, true, false);
        EXPECT_EQ(Text(f.name), FileText(f, {{2, true, false}, {0, true, true}, {7, true, false}}));
        EXPECT_FALSE(fs::exists(File(std::string(f.name) + ".damaged-1"))) << "a repeated ID is no damage";
    }
}

// A file of 200,000 entries reads (and the damaged form of it recovers) in one pass.
TEST_F(SaveDataTest, AHugeFileReadsAndItsDamagedFormRecovers) {
    for (const UnlockFile& f : BothFiles()) {
        SCOPED_TRACE(f.name);
        Entries many;
        for (int id = 0; id < 200000; ++id) many.emplace_back(id, id % 2 == 0, false);
        const std::string text = FileText(f, many);
        for (bool damaged : {false, true}) {
            RemoveUnlockFiles();
            WriteFile(File(f.name), damaged ? text.substr(0, text.size() - 2) : text);
            const auto ids = f.ids();
            ASSERT_TRUE(ids);
            EXPECT_EQ(ids->size(), 200000u) << (damaged ? "cut at its end" : "whole");
        }
    }
}

TEST_F(SaveDataTest, ASoundFileIsNeitherMovedNorRewrittenByReading) {
    SaveData::AddAvailablePattern(0, true, false);
    const auto before = Text("UnlockedPatterns.json");
    const auto stamp = fs::last_write_time(File("UnlockedPatterns.json"));
    Log::Clear();
    ASSERT_TRUE(SaveData::ReadUnlockedPatternsFromJson());
    EXPECT_EQ(Text("UnlockedPatterns.json"), before);
    EXPECT_EQ(fs::last_write_time(File("UnlockedPatterns.json")), stamp);
    EXPECT_EQ(Listing(), std::vector<std::string>{"UnlockedPatterns.json"});
    EXPECT_FALSE(Logged("UnlockedPatterns.json"));
}

TEST_F(SaveDataTest, AFailedWriteLeavesThePreviousFileWhole) {
    for (const UnlockFile& f : BothFiles()) {
        SCOPED_TRACE(f.name);
        f.add(0, true, false);
        const auto previous = Text(f.name);
        // A full disk, simulated by a file size limit in a child process.
        int code = RunInChild([&] {
            LimitFileSize(static_cast<long>(previous->size()));
            f.add(1, true, false);
            return Logged(f.name) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "1: the failure was not logged; above 128: the game crashed";
        EXPECT_EQ(Text(f.name), previous);
        EXPECT_EQ(f.ids(), std::vector<int>{0});
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"UnlockedHairMaterials.json", "UnlockedPatterns.json"}));
}

TEST_F(SaveDataTest, ARepairThatCannotBeWrittenPutsTheDamagedFileBack) {
    const std::string damaged = R"({"tail_id":"x","patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":6,"payed":true,"watchVideo":false}]})";
    WriteFile(File("UnlockedPatterns.json"), damaged);
    int code = RunInChild([] {
        LimitFileSize(8);
        auto read = SaveData::ReadUnlockedPatternsFromJson();
        // This run still has what could be read.
        return read && read->patterns.size() == 2 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Text("UnlockedPatterns.json"), damaged) << "back in place, whole";
    EXPECT_EQ(Listing(), std::vector<std::string>{"UnlockedPatterns.json"});
}

}  // namespace
}  // namespace tt::test
