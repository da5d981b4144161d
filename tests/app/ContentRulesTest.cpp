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
    // The arguments are pasted in as raw JSON, so each must be one whole JSON value. Path is child
    // 0 and Finish child 1 of the root, an order that expected places such as
    // /children/0/components/0/points/1/2 rely on. Finish finds its seat and steps by their full
    // path from the root, so renaming "Level" or "Finish" means changing those strings too.
    return R"({ "name": "Level", "components": [ { "type": "LevelPrefab", "isBonusLevel": )" +
           std::string(bonus ? "true" : "false") + R"( } ], "children": [
      { "name": "Path", "components": [ { "type": "PathSpline", "points": )" + points + R"(, "events": )" + events + R"( } ] },
      { "name": "Finish", "components": [ { "type": "EndingSceneController", "sittingPoint": "Level/Finish/Seat",
                                           "finishSteps": "Level/Finish/Steps" } ],
        "children": [ { "name": "Seat", "position": )" + seat + R"( }, { "name": "Steps", "children": )" + steps + R"( } ] } ] })";
}

// Three points are the fewest the path rule accepts. The last one must stay at kSeat's position,
// or the seat rule fails in cases meant to test something else.
const char* kPoints = "[[0,0,0],[0,0,50],[0,0,100]]";
// The last jump at 0.9 comes before the arrival at 1. The "arrival first" case turns this order
// round and must fail.
const char* kEvents = R"([{"fraction":0.9,"operation":"LevelPrefab.LastJump"},{"fraction":1,"operation":"LevelPrefab.HasArrived"}])";
// The same place as the last point of kPoints. A seat at z = 40 with that path is an error.
const char* kSeat = "[0, 0, 100]";
// Each step must lie below the one before: S1 at y = -1 is under S0 at y = 0.
const char* kSteps = R"([{"name":"S0","position":[0,0,0]},{"name":"S1","position":[0,-1,0]}])";

// Gives each test an empty content tree of its own. A test writes its levels, then the scene with
// WriteGame, and then runs ValidateContent on the result.
class ContentRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEverything();
        // The process ID keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the name, and an earlier run that ended before TearDown
        // may have left files there, so the folder is emptied before use.
        root = fs::temp_directory_path() / ("tt-rules-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "levels");
        Assets::SetRoot(root);
        // The single scene of the build. Its file does not exist yet, so a test must call
        // WriteGame before it validates.
        Write("build.json", R"({"scenes":[{"name":"Game","file":"scenes/Game.json"}]})");
    }
    void TearDown() override {
        // The next test uses the same folder and file names, so nothing loaded from this tree may
        // stay in the cache.
        Assets::ClearCache();
        fs::remove_all(root);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once. An existing file is overwritten. A missing folder is not created, which is
    // why SetUp makes "scenes" and "levels".
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    // The catalogue comes in as the shipped scene includes it, through a template, with
    // `patterns` tail pattern rows (IDs from 0, the first with `firstRow`'s fields added).
    // `rowA` holds the fields of the first level row; `objects` more objects of the scene.
    void WriteGame(const std::string& soundRows, int patterns, const std::string& objects = "",
                   const std::string& rowA = R"("prefab": "levels/a.json")", const std::string& firstRow = "") {
        std::string rows;
        // `firstRow` follows the ID directly, so it must be empty or begin with a comma. With two
        // patterns and firstRow `, "price": 5` the rows become {"ID":0, "price": 5},{"ID":1}.
        for (int id = 0; id < patterns; ++id)
            rows += std::string(id ? "," : "") + R"({"ID":)" + std::to_string(id) + (id ? "" : firstRow) + "}";
        Write("catalogue.json", R"({ "name": "Looks", "components": [ { "type": "CharacterManager", "tailPatterns": [)" +
                                    rows + "] } ] }");
        // Looks, Levels and Audio are objects 0, 1 and 2, so the first extra object is /objects/3
        // in an error's place, and `rowA` is /objects/1/components/0/Levels/0. `objects` is pasted
        // straight after Audio and must therefore be empty or begin with a comma.
        Write("scenes/Game.json", R"({ "objects": [
          { "name": "Looks", "template": "catalogue.json" },
          { "name": "Levels", "components": [ { "type": "LevelManager", "Levels": [
              { )" + rowA + R"( }, { "prefab": "levels/b.json" } ] } ] },
          { "name": "Audio", "components": [ { "type": "AudioManager", "sounds": [ )" + soundRows + R"( ] } ] } )" +
                                      objects + " ] }");
    }
    std::string AllSoundRows() {
        std::string rows;
        // RewardSfx must stay last: the case of a missing sound row cuts the text at its last
        // comma and expects this name in the error. It also needs rows of a single field, so that
        // the last comma stands between two rows.
        for (const char* n : {"Background", "Click", "ButtonFail", "ButtonSuccess", "Beep", "CoinPickup", "CoinsSfx",
                              "TailPickup", "BoostPickup", "FeverMode", "LevelSuccess", "LevelFail", "ObstacleHit",
                              "TargetDestroyed", "LevelPartSuccess", "RewardSfx"})
            rows += std::string(rows.empty() ? "" : ",") + R"({"name":")" + n + R"("})";
        return rows;
    }
    // Names given to Write are relative to this folder.
    fs::path root;
};

TEST_F(ContentRulesTest, ShippedShapePassesAndEachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::string levelA;       // the first level (the second is always sound and a bonus level)
        bool bonusB;              // whether the second level is a bonus level
        bool allSounds;           // every sound row present
        const char* reason;       // the expected message; "" for no error
        // Eleven rows hold the IDs 0 to 10. The last case asks for ten, so the IDs end at 9 and
        // the prize of level 50, pattern 10, has no row.
        int patterns = 11;        // tail patterns in the catalogue: the prizes name 1 to 10
    };
    // Also the first level of the cases whose fault lies elsewhere: in the bonus flag, the sounds
    // or the catalogue.
    const std::string good = LevelFile(kPoints, kEvents, false, kSeat, kSteps);
    // Each case breaks one rule and keeps the others, because the loop looks at the first error.
    // That is why "second-to-last at the start" moves the seat to z = 50 as well: its path ends
    // there, and the usual seat would break the seat rule too.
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
        // The cases write different text under the same file names, so content cached from the
        // case before must not be used again.
        Assets::ClearCache();
        Write("levels/a.json", c.levelA);
        // The first level is never a bonus level here, so this flag alone decides whether the
        // content has one.
        Write("levels/b.json", LevelFile(kPoints, kEvents, c.bonusB, kSeat, kSteps));
        std::string rows = AllSoundRows();
        // Drops the last comma and the RewardSfx row after it; what is left is still a valid list.
        if (!c.allSounds) rows = rows.substr(0, rows.rfind(','));
        WriteGame(rows, c.patterns);
        auto errors = ValidateContent();
        if (std::string(c.reason).empty()) {
            // The message reads errors[0] only when there is one, since the sound case expects an
            // empty list.
            EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0].what());
        } else {
            // Reading errors[0] below needs at least one error. A failure here leaves the whole
            // test, so the cases after it do not run.
            ASSERT_FALSE(errors.empty()) << c.what;
            EXPECT_THAT(errors[0].reason(), ::testing::HasSubstr(c.reason)) << c.what;
        }
    }
}

// Numbers the game cannot use, each a content error with its file and place, found before
// anything is placed or run (a count of a billion copies must not hang the check).
TEST_F(ContentRulesTest, NumbersTheGameCannotUseAreNamedWithTheirPlace) {
    // `objects`, `rowA` and `firstRow` are JSON fragments handed to WriteGame, under its rules
    // about leading commas.
    struct Case {
        const char* what;
        std::string level;     // the first level's file
        std::string objects;   // more objects of the game scene
        std::string rowA;      // the first level row's fields
        std::string firstRow;  // fields added to the first catalogue row
        const char* file;      // where the error is
        const char* path;      // and at which JSON place ("" for the whole file)
        const char* reason;
    };
    const std::string good = LevelFile(kPoints, kEvents, false, kSeat, kSteps);
    // WriteGame's default row does not apply when a row is passed, so each case starts from this
    // one and appends its field with a leading comma.
    const std::string row = R"("prefab": "levels/a.json")";
    // Wraps one component in one object and supplies the leading comma WriteGame needs. The object
    // lands fourth in the scene, so its fields are found at /objects/3/components/0.
    auto object = [](const std::string& components) { return R"(, { "name": "Thing", "components": [ )" + components + " ] }"; };
    // This path has no "points" field and takes its control points from the children P0 to P2. P1,
    // at z = 1e30, is the control point 1 of the expected message. The error carries the file but
    // an empty place.
    const std::string pathChildren = R"({ "name": "Level", "components": [ { "type": "LevelPrefab" } ], "children": [
        { "name": "Path", "components": [ { "type": "PathSpline", "events": )" + std::string(kEvents) + R"( } ],
          "children": [ { "name": "P0" }, { "name": "P1", "position": [0, 0, 1e30] }, { "name": "P2", "position": [0, 0, 100] } ] } ] })";
    // An empty point list and no children either, so the count in the message is 0.
    const std::string noPoints = R"({ "name": "Level", "components": [ { "type": "LevelPrefab" } ], "children": [
        { "name": "Path", "components": [ { "type": "PathSpline", "points": [], "events": )" + std::string(kEvents) + R"( } ] } ] })";
    const std::string placer = LevelFile(kPoints, kEvents, false, kSeat, kSteps);
    // The last ']' of a level closes the root's children. Cutting there opens the list again for a
    // third child, and the added text closes the list and the root. Pearls comes after Path and
    // Finish, hence /children/2 in the expected place.
    const std::string manyCopies = placer.substr(0, placer.rfind(']')) +
        R"(, { "name": "Pearls", "components": [ { "type": "PathPlacer", "layout": "Row", "item": "levels/b.json", "count": 1e9 } ] } ] })";
    // The numbers sit at different limits. 1e999 is too large even for a double; 1e39 fits a
    // double but not a float, which ends near 3.4e38. 1e20 is whole but too large for an int,
    // while 1000000000 fits an int and fails on the field's own bound of 1000000. In points/1/2
    // the 1 is the second point and the 2 its z. The price error names catalogue.json and a place
    // counted from that file's root, not the scene that includes it.
    const Case cases[] = {
        {"a speed past double's range", good, object(R"({ "type": "PathFollower", "speed": 1e999 })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/speed", "a number too large for any field"},
        {"a float past float's range", good, object(R"({ "type": "PathFollower", "speed": 1e39 })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/speed", "at most 3.4e38"},
        {"a speed backwards", good, object(R"({ "type": "MermaidController", "speed": -18 })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/speed", "expected a number above 0 and at most 1000, not -18"},
        {"a speed of nothing", good, object(R"({ "type": "PathFollower", "speed": 0 })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/speed", "above 0"},
        {"a rush of nothing", good, object(R"({ "type": "MermaidController", "rushSpeed": 0 })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/rushSpeed", "above 0"},
        {"an integer given a fraction", good, "", row + R"(, "loseReward": 2.5)", "", "scenes/Game.json",
         "/objects/1/components/0/Levels/0/loseReward", "expected an integer"},
        {"an integer past int", good, "", row + R"(, "winReward": 1e20)", "", "scenes/Game.json",
         "/objects/1/components/0/Levels/0/winReward", "expected an integer"},
        {"a reward past the bound", good, "", row + R"(, "winReward": 1000000000)", "", "scenes/Game.json",
         "/objects/1/components/0/Levels/0/winReward", "from 0 to 1000000"},
        {"a negative reward", good, "", row + R"(, "loseReward": -5)", "", "scenes/Game.json",
         "/objects/1/components/0/Levels/0/loseReward", "from 0 to 1000000"},
        {"a price past the bound", good, "", row, R"(, "price": 2000000000)", "catalogue.json",
         "/components/0/tailPatterns/0/price", "from 0 to 1000000"},
        {"a path point far away", LevelFile("[[0,0,0],[0,0,1e30],[0,0,100]]", kEvents, false, kSeat, kSteps), "", row, "",
         "levels/a.json", "/children/0/components/0/points/1/2", "from -100000 to 100000"},
        {"a path point far away by a child", pathChildren, "", row, "", "levels/a.json", "",
         "control point 1 lies beyond 100000 units"},
        {"a path without points", noPoints, "", row, "", "levels/a.json", "", "at least three control points (it has 0)"},
        {"a billion copies", manyCopies, "", row, "", "levels/a.json", "/children/2/components/0/count",
         "from 0 to 1000, not 1000000000"},
        {"an operation argument that is not a number", good,
         object(R"({ "type": "Button", "onClick": "ShopManager.ChangeSkin zero" })"), row, "", "scenes/Game.json",
         "/objects/3/components/0/onClick", "ShopManager.ChangeSkin takes one argument, a whole number"},
        {"an operation argument past int", good,
         object(R"({ "type": "Button", "onClick": "GiftShellScreen.SelectShell 99999999999" })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/onClick", "not \"99999999999\""},
        {"an argument for an operation without one", good,
         object(R"({ "type": "Button", "onClick": "HomeScreen.StartGame now" })"), row, "", "scenes/Game.json",
         "/objects/3/components/0/onClick", "HomeScreen.StartGame takes no argument"},
        {"a toast of no known colour", good, object(R"({ "type": "Button", "onClick": "Toast.Show Teal 3 Hi" })"), row, "",
         "scenes/Game.json", "/objects/3/components/0/onClick", "Toast.Show takes a colour"},
    };
    for (const Case& c : cases) {
        Assets::ClearCache();
        Write("levels/a.json", c.level);
        // The second level is sound and a bonus level in every case, so the rule about bonus
        // levels cannot put its own error first.
        Write("levels/b.json", LevelFile(kPoints, kEvents, true, kSeat, kSteps));
        WriteGame(AllSoundRows(), 11, c.objects, c.rowA, c.firstRow);
        auto errors = ValidateContent();
        ASSERT_FALSE(errors.empty()) << c.what;
        // File and place must match exactly, so an empty `path` demands an error without a place.
        // The reason need only contain the expected words.
        EXPECT_EQ(errors[0].file(), c.file) << c.what << ": " << errors[0].what();
        EXPECT_EQ(errors[0].jsonPath(), c.path) << c.what << ": " << errors[0].what();
        EXPECT_THAT(errors[0].reason(), ::testing::HasSubstr(c.reason)) << c.what;
    }
}

}  // namespace
}  // namespace tt::test
