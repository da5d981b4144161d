// The game's content rules, each broken on purpose in a small content tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "game/RegisterGame.h"
#include "app/Validate.h"
#include "platform/content/Assets.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// A level: a path along +z whose points and events each case may change, and its finish.
std::string LevelFile(const std::string& points, const std::string& events, bool bonus, const std::string& seat,
                      const std::string& steps) {
    return R"({ "name": "Level", "components": [ { "type": "LevelPrefab", "isBonusLevel": )" +
           std::string(bonus ? "true" : "false") + R"( } ], "children": [
      { "name": "Path", "components": [ { "type": "PathSpline", "points": )" + points + R"(, "events": )" + events + R"( } ] },
      { "name": "Finish", "components": [ { "type": "EndingSceneController", "sittingPoint": "Level/Finish/Seat",
                                           "finishSteps": "Level/Finish/Steps" } ],
        "children": [ { "name": "Seat", "position": )" + seat + R"( }, { "name": "Steps", "children": )" + steps + R"( } ] } ] })";
}

const char* kPoints = "[[0,0,0],[0,0,50],[0,0,100]]";
const char* kEvents = R"([{"fraction":0.9,"operation":"LevelPrefab.LastJump"},{"fraction":1,"operation":"LevelPrefab.HasArrived"}])";
const char* kSeat = "[0, 0, 100]";
const char* kSteps = R"([{"name":"S0","position":[0,0,0]},{"name":"S1","position":[0,-1,0]}])";

class ContentRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEverything();
        root = fs::temp_directory_path() / ("tt-rules-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "levels");
        Assets::SetRoot(root);
        Write("build.json", R"({"scenes":[{"name":"Game","file":"scenes/Game.json"}]})");
    }
    void TearDown() override {
        Assets::ClearCache();
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    // The catalogue comes in as the shipped scene includes it, through a template, with
    // `patterns` tail pattern rows (IDs from 0).
    void WriteGame(const std::string& soundRows, int patterns) {
        std::string rows;
        for (int id = 0; id < patterns; ++id) rows += std::string(id ? "," : "") + R"({"ID":)" + std::to_string(id) + "}";
        Write("catalogue.json", R"({ "name": "Looks", "components": [ { "type": "CharacterManager", "tailPatterns": [)" +
                                    rows + "] } ] }");
        Write("scenes/Game.json", R"({ "objects": [
          { "name": "Looks", "template": "catalogue.json" },
          { "name": "Levels", "components": [ { "type": "LevelManager", "Levels": [
              { "prefab": "levels/a.json" }, { "prefab": "levels/b.json" } ] } ] },
          { "name": "Audio", "components": [ { "type": "AudioManager", "sounds": [ )" + soundRows + R"( ] } ] } ] })");
    }
    std::string AllSoundRows() {
        std::string rows;
        for (const char* n : {"Background", "Click", "ButtonFail", "ButtonSuccess", "Beep", "CoinPickup", "CoinsSfx",
                              "TailPickup", "BoostPickup", "FeverMode", "LevelSuccess", "LevelFail", "ObstacleHit",
                              "TargetDestroyed", "LevelPartSuccess", "RewardSfx"})
            rows += std::string(rows.empty() ? "" : ",") + R"({"name":")" + n + R"("})";
        return rows;
    }
    fs::path root;
};

TEST_F(ContentRulesTest, ShippedShapePassesAndEachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::string levelA;       // the first level (the second is always sound and a bonus level)
        bool bonusB;              // whether the second level is a bonus level
        bool allSounds;           // every sound row present
        const char* reason;       // the expected message; "" for no error
        int patterns = 11;        // tail patterns in the catalogue: the prizes name 1 to 10
    };
    const std::string good = LevelFile(kPoints, kEvents, false, kSeat, kSteps);
    const Case cases[] = {
        {"sound content", good, true, true, ""},
        {"two-point path", LevelFile("[[0,0,0],[0,0,100]]", kEvents, false, kSeat, kSteps), true, true,
         "needs at least three control points"},
        {"second-to-last at the start", LevelFile("[[0,0,0],[0,0,100],[0,0,0],[0,0,50]]", kEvents, false, "[0,0,50]", kSteps),
         true, true, "second-to-last control point is its start"},
        {"no last jump", LevelFile(kPoints, R"([{"fraction":1,"operation":"LevelPrefab.HasArrived"}])", false, kSeat, kSteps),
         true, true, "never calls LevelPrefab.LastJump"},
        {"arrival first",
         LevelFile(kPoints, R"([{"fraction":0.5,"operation":"LevelPrefab.HasArrived"},{"fraction":0.9,"operation":"LevelPrefab.LastJump"}])",
                   false, kSeat, kSteps),
         true, true, "HasArrived before LevelPrefab.LastJump"},
        {"seat far from the path's end", LevelFile(kPoints, kEvents, false, "[0, 0, 40]", kSteps), true, true,
         "does not end at its seat"},
        {"steps climbing", LevelFile(kPoints, kEvents, false, kSeat, R"([{"name":"S0"},{"name":"S1","position":[0,1,0]}])"),
         true, true, "finish step 1 does not lie below"},
        {"no bonus level", good, false, true, "no level is a bonus level"},
        {"a sound row missing", good, true, false, "no row named \"RewardSfx\""},
        {"catalogue short of the last prize", good, true, true,
         "the prize of level 50 is tail pattern 10, which the catalogue does not hold", 10},
    };
    for (const Case& c : cases) {
        Assets::ClearCache();
        Write("levels/a.json", c.levelA);
        Write("levels/b.json", LevelFile(kPoints, kEvents, c.bonusB, kSeat, kSteps));
        std::string rows = AllSoundRows();
        if (!c.allSounds) rows = rows.substr(0, rows.rfind(','));
        WriteGame(rows, c.patterns);
        auto errors = ValidateContent();
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0].what());
        } else {
            ASSERT_FALSE(errors.empty()) << c.what;
            EXPECT_THAT(errors[0].reason(), ::testing::HasSubstr(c.reason)) << c.what;
        }
    }
}

}  // namespace
}  // namespace tt::test
