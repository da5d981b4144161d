// A writer process is killed with SIGKILL, again and again, while it saves preferences and both
// unlock files the way the game does; each life carries on from what the last one left. After every
// kill the data folder must hold every write the writer had reported done, the unlock files must
// parse with no ID twice, and at the end the game must start playable on the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/JsonSerializer.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveData.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/reliability/GameRun.h"

namespace tt::test {
namespace {
namespace fs = std::filesystem;

constexpr int kKills = 30;

// Step `step` of life `life`: one preference of its own, the wallet, and one entry of each unlock
// file, added or updated in place. IDs repeat across steps so updates in place happen.
std::string StepKey(int life, int step) { return "step-" + std::to_string(life) + "-" + std::to_string(step); }
int StepValue(int step) { return step * 7 + 1; }
int PatternId(int life, int step) { return (life * 7 + step) % 12; }
bool PatternPayed(int step) { return step % 2 == 0; }
int HairId(int life, int step) { return (life * 5 + step) % 9; }
bool HairPayed(int step) { return step % 3 == 0; }

void WriteStep(int life, int step) {
    PreferenceStore::SetInt(StepKey(life, step), StepValue(step));
    PreferenceStore::SetInt("COINS", step);
    SaveData::AddAvailablePattern(PatternId(life, step), PatternPayed(step));
    SaveData::AddAvailableHairMaterial(HairId(life, step), HairPayed(step));
}

// What an unlock list holds after an add: the entry with that ID updated in place, or appended.
template <class Record> void Add(Record& record, int id, bool payed) {
    for (auto& entry : record.patterns) {
        if (entry.ID == id) {
            entry.paid = payed;
            entry.watchVideo = false;
            return;
        }
    }
    record.patterns.push_back({id, payed, false});
}

// The file parsed strictly: absent is an empty list, anything unreadable fails the test.
template <class Record> Record ReadStrict(const fs::path& file) {
    Record record;
    if (!fs::exists(file)) return record;
    std::string error;
    EXPECT_TRUE(FromJson(ReadFile(file), record, error)) << file << ": " << error;
    std::set<int> ids;
    for (const auto& entry : record.patterns) EXPECT_TRUE(ids.insert(entry.ID).second) << file << ": ID " << entry.ID << " twice";
    return record;
}

template <class Record> std::string Text(const Record& record) { return ToJson(record); }

// The file holds the list after step `done`, or after the next step if the kill came after its write.
template <class Record, class Id, class Payed>
void ExpectOneOfTheLastSteps(const fs::path& file, Record base, int life, int done, Id id, Payed payed) {
    Record read = ReadStrict<Record>(file);
    for (int step = 0; step <= done; ++step) Add(base, id(life, step), payed(step));
    Record next = base;
    Add(next, id(life, done + 1), payed(done + 1));
    EXPECT_TRUE(Text(read) == Text(base) || Text(read) == Text(next))
        << file.filename() << " after step " << done << ": " << Text(read) << "\nexpected " << Text(base);
}

TEST(KillWhileSaving, EveryReportedWriteSurvivesAndTheGameStarts) {
    const unsigned seed = std::getenv("TT_KILL_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("TT_KILL_SEED"))) : 20261223u;
    SCOPED_TRACE("seed " + std::to_string(seed) + " (TT_KILL_SEED)");
    std::mt19937 random(seed);
    TempFolder folder;
    const fs::path dataDir = folder.Path() / "data";
    const fs::path patternsFile = dataDir / SaveData::UnlockedPatternsFilePath.substr(1);
    const fs::path hairFile = dataDir / SaveData::UnlockedHairMaterialsFilePath.substr(1);
    Log::Clear();
    Log::SetEchoLevel(LogLevel::Warning);  // a restart's "removed unfinished write" is expected here
    PreferenceStore::Close();  // no open connection may cross a fork
    DataDirectory::SetRoot(dataDir);

    int lastDone = -1;
    for (int life = 0; life < kKills; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        const auto patternsBefore = ReadStrict<UnlockedPatterns>(patternsFile);
        const auto hairBefore = ReadStrict<UnlockedHairMaterials>(hairFile);
        // From at once to 40 ms after the first reported step.
        const int runMicros = std::uniform_int_distribution<int>(0, 40000)(random);
        const int done = RunUntilKilled(
            [life](const Report& report) {
                DataDirectory::SetRoot(DataDirectory::Root());  // as the game starts: clears dead writes
                PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
                for (int step = 0;; ++step) {
                    WriteStep(life, step);
                    report(step);
                }
            },
            runMicros);
        ASSERT_GE(done, 0) << "the writer never finished a step";
        lastDone = done;

        DataDirectory::SetRoot(dataDir);
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            std::string name = entry.path().filename().string();
            EXPECT_FALSE(AtomicFile::IsPartialName(name)) << name << " left after a restart";
            EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
        }
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        ASSERT_TRUE(PreferenceStore::IsPersistent());
        for (int step = 0; step <= done; ++step)
            ASSERT_EQ(PreferenceStore::GetInt(StepKey(life, step), -1), StepValue(step)) << "step " << step;
        const int coins = PreferenceStore::GetInt("COINS", -1);
        EXPECT_TRUE(coins == done || coins == done + 1) << coins << " coins after step " << done;
        EXPECT_FALSE(PreferenceStore::HasKey(StepKey(life, done + 2)));
        PreferenceStore::Close();
        ExpectOneOfTheLastSteps(patternsFile, patternsBefore, life, done, PatternId, PatternPayed);
        ExpectOneOfTheLastSteps(hairFile, hairBefore, life, done, HairId, HairPayed);
        if (HasFatalFailure()) return;
    }

    // The game on what the kills left: it reads the progress and comes up playable.
    GameRun run = RunGame(dataDir, folder.Path(), StorageFault::None);
    ExpectPlayable(run);
    ASSERT_FALSE(run.dumps.empty());
    const nlohmann::json& home = run.dumps[0];
    const int coins = home["prefs"].value("COINS", -1);
    EXPECT_TRUE(coins == lastDone || coins == lastDone + 1) << coins;
    EXPECT_EQ(home["prefs"].value(StepKey(kKills - 1, lastDone), -1), StepValue(lastDone));
    EXPECT_EQ(home["files"]["UnlockedPatterns.json"], nlohmann::json::parse(Text(ReadStrict<UnlockedPatterns>(patternsFile))));
    EXPECT_EQ(home["files"]["UnlockedHairMaterials.json"],
              nlohmann::json::parse(Text(ReadStrict<UnlockedHairMaterials>(hairFile))));
}

}  // namespace
}  // namespace tt::test
