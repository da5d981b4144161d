// The executable end to end: options, exit codes, scripts, dumps and validation on real files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// Two kinds of test share this file. The first calls ParseOptions in process and looks at the
// returned options or the error text. The rest use a fixture that writes a small content folder,
// starts the built tidetail binary on it through the shell, and judges the run by its exit code,
// its captured output and the JSON state it dumps. The codes checked are 0 for a finished run, 1
// for bad content, 2 for a bad command line or scene, and 3 for a failed script or a stuck bot.
// Each run overwrites the captured output, so a test must read it before starting the next.
TEST(Options, ParsesEveryOptionAndRejectsBadOnes) {
    std::string error;
    auto o = ParseOptions({"--headless", "--seed", "7", "--seconds", "2.5", "--scene", "ShopScene", "--verbose", "--autoplay"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->scene, "ShopScene");
    auto soak = ParseOptions({"--soak", "200"}, error);
    ASSERT_TRUE(soak);
    EXPECT_EQ(soak->soakRuns, 200);
    EXPECT_TRUE(soak->autoplay) << "a soak is played by the bot";
    EXPECT_EQ(o->autoplaySkill, autoplay::Skill::Good) << "the bot plays well unless told otherwise";
    // std::pair decays each literal to const char*, so the three entries have one type although
    // the names differ in length; the braced list would not deduce otherwise.
    for (auto [name, skill] : {std::pair{"casual", autoplay::Skill::Casual}, std::pair{"good", autoplay::Skill::Good},
                               std::pair{"expert", autoplay::Skill::Expert}}) {
        auto played = ParseOptions({"--autoplay-skill", name}, error);
        ASSERT_TRUE(played) << name;
        EXPECT_EQ(played->autoplaySkill, skill) << name;
        EXPECT_TRUE(played->autoplay) << "a skill is for the bot: " << name;
    }
    // An option followed by another option counts as lacking its value, so "--script --headless"
    // must fail and not take "--headless" as a file name. "Expert" is refused because skill names
    // are matched with their case.
    for (auto bad : std::vector<std::vector<std::string>>{{"--fly"}, {"--seed"}, {"--seed", "-1"}, {"--seconds", "soon"},
                                                          {"--script", "--headless"}, {"--soak", "0"}, {"--soak", "many"},
                                                          {"--autoplay-skill"}, {"--autoplay-skill", "Expert"},
                                                          {"--autoplay-skill", "pro"}}) {
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// Gives each test its own folder with a build list of two loadable scenes. Tests overwrite single
// files in it to break one thing at a time, and nothing carries over to the next test.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders. An id can come round again, so the folder is emptied before
        // use.
        dir = fs::temp_directory_path() / ("tt-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content/scenes");
        // The order here sets the scene indices: Game is 0 and is where a run without --scene
        // starts, Other is 1. Tests below rely on both, and on index 2 not existing.
        Write("content/build.json", R"({"scenes":[{"name":"Game","file":"scenes/Game.json"},{"name":"Other","file":"scenes/Other.json"}]})");
        Write("content/scenes/Game.json", R"({"objects":[{"name":"World","children":[{"name":"Floor"}]}]})");
        Write("content/scenes/Other.json", R"({"objects":[{"name":"Elsewhere"}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a Run on the next line reads the whole text. The parent folder must exist already,
    // since a stream does not create one.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Runs tidetail headless on the test content; returns its exit code.
    int Run(const std::string& args) {
        // The shell splits this line, which lets a case pass an empty argument as '' but means
        // that paths must hold no spaces. The redirection of stderr comes after that of stdout, so
        // both land in out.txt.
        std::string cmd = std::string(TT_BINARY_DIR) + "/app/tidetail --headless --content " + (dir / "content").string() +
                          " --data-dir " + (dir / "data").string() + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 3 comes back
        // as 768. A shell that did not exit normally gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() {
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Parsing throws when the file is missing or is not JSON, so a dump that was not written fails
    // the test here.
    nlohmann::json Dump(const std::string& name) { return nlohmann::json::parse(std::ifstream(dir / name)); }
    fs::path dir;
};

TEST_F(CommandLine, ScriptedRunDumpsStateAndPrefs) {
    Write("run.txt", "pref COINS 600\nwait 0.5\ndump " + (dir / "mid.json").string() + "\nframes 10\nquit\n");
    ASSERT_EQ(Run("--script " + (dir / "run.txt").string() + " --dump-state " + (dir / "end.json").string()), 0) << Output();
    auto mid = Dump("mid.json");
    // 0.5 s in 30 frames is a step of 1/60 s, and the tolerance of 0.02 allows a little over one
    // such frame.
    EXPECT_NEAR(mid["time"].get<double>(), 0.5, 0.02);
    EXPECT_EQ(mid["frame"], 30);
    EXPECT_EQ(mid["scene"]["name"], "Game");
    EXPECT_EQ(mid["objects"][1]["path"], "World/Floor");
    EXPECT_EQ(mid["prefs"]["COINS"], 600);
    for (auto key : {"analytics", "haptics", "sounds", "toasts", "log"}) EXPECT_TRUE(mid["services"][key].is_array()) << key;
    // 30 frames of waiting and the 10 of "frames 10" make 40, so neither dump nor quit may use up
    // a frame.
    EXPECT_EQ(Dump("end.json")["frame"], 40);
}

TEST_F(CommandLine, ExitCodesForUsageScriptsContentAndScenes) {
    EXPECT_EQ(Run("--bogus"), 2);
    EXPECT_NE(Output().find("usage: tidetail"), std::string::npos);
    Write("bad.txt", "wait 0.1\nclimb\n");
    EXPECT_EQ(Run("--script " + (dir / "bad.txt").string()), 3);
    EXPECT_NE(Output().find("bad.txt:2: unknown command \"climb\""), std::string::npos) << Output();
    Write("call.txt", "call Nobody.Nothing\n");
    EXPECT_EQ(Run("--script " + (dir / "call.txt").string()), 3);
    EXPECT_EQ(Run("--scene Nowhere --seconds 0.1"), 2);
    EXPECT_EQ(Run("--scene Other --seconds 0.1 --dump-state " + (dir / "o.json").string()), 0);
    EXPECT_EQ(Dump("o.json")["scene"]["index"], 1);
    // This replaces the start scene for the rest of the test, so runs that need a loadable Game
    // must come before it.
    Write("content/scenes/Game.json", R"({"objects":[{"name":"World","components":[{"type":"NoSuchThing"}]}]})");
    EXPECT_EQ(Run("--seconds 0.1"), 1);
    EXPECT_NE(Output().find("scenes/Game.json: /objects/0/components/0/type: unknown component type"), std::string::npos)
        << Output();
}

// Each bad command line exits 2 with a one-line reason before the game runs (the folder of an
// empty --data-dir would be the player's own).
TEST_F(CommandLine, BadValuesExitTwoWithTheReason) {
    fs::create_directories(dir / "a-folder");
    struct Case {
        std::string args;
        const char* reason;
    };
    // The numbers sit at the edges: 604801 is one second over the week, 1e400 is too large for a
    // double, and 18446744073709551616 is 2^64, one more than 64 unsigned bits hold. 4294967296 is
    // 2^32, which would become 0 and open Game if it were cut to 32 bits.
    const Case cases[] = {
        {"--seconds nan", "--seconds needs a number of seconds above 0 and at most 604800 (a week), not \"nan\""},
        {"--seconds inf", "not \"inf\""},
        {"--seconds 1e400", "not \"1e400\""},
        {"--seconds -1", "not \"-1\""},
        {"--seconds 0", "not \"0\""},
        {"--seconds 604801", "not \"604801\""},
        {"--seconds 2s", "not \"2s\""},
        {"--seed 18446744073709551616", "--seed needs a whole number"},
        {"--seed -1", "--seed needs a whole number"},
        {"--soak 1e3", "--soak needs a number of runs"},
        {"--autoplay-skill novice", "--autoplay-skill needs one of casual|good|expert, not \"novice\""},
        {"--scene 4294967296 --seconds 0.1", "no scene \"4294967296\" in the build list"},
        {"--scene 2 --seconds 0.1", "no scene \"2\" in the build list"},
        {"--scene -1 --seconds 0.1", "no scene \"-1\" in the build list"},
        {"--scene 1x --seconds 0.1", "no scene \"1x\" in the build list"},
        {"--scene ''", "--scene needs a value, not an empty one"},
        {"--data-dir '' --seconds 0.1", "--data-dir needs a value, not an empty one"},
        {"--script " + (dir / "a-folder").string(), "--script needs a readable file, not"},
        {"--script " + (dir / "missing.txt").string(), "--script needs a readable file, not"},
        {"--script ''", "--script needs a value, not an empty one"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.args << ": " << Output();
        const std::string out = Output();
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.args << ": " << out;
        // Compares the first line break of the whole output with the first one after "tidetail: ".
        // They are equal when no line break comes before the prefix, so the reason has to stand on
        // the first line. Without the prefix, substr throws and the test fails.
        EXPECT_EQ(out.find('\n'), out.find("tidetail: ") + out.substr(out.find("tidetail: ")).find('\n'))
            << "the reason is one line: " << out;
    }
}

// A `call` whose operation cannot read its argument stops the script at its line before the
// game runs a frame, as an unknown operation does.
TEST_F(CommandLine, CallArgumentsAreCheckedBeforeTheScriptRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\ncall CharacterManager.SetCurrentHairMaterial abc\n",
         "call.txt:2: call: CharacterManager.SetCurrentHairMaterial takes one argument, a whole number"},
        {"call ShopManager.ChangeSkin 1.5\n", "call.txt:1: call: ShopManager.ChangeSkin takes one argument"},
        {"call UIManager.UpdateRushProgress nan\n", "call.txt:1: call: UIManager.UpdateRushProgress takes one argument, a number"},
        {"call LevelManager.LevelStart 3\n", "call.txt:1: call: LevelManager.LevelStart takes no argument"},
        {"call Toast.Show Red forever Hi\n", "call.txt:1: call: Toast.Show takes a colour"},
        {"wait 0.1\ncall Nobody.Nothing\n", "call.txt:2: call: unknown operation \"Nobody.Nothing\""},
    };
    for (const Case& c : cases) {
        Write("call.txt", c.script);
        EXPECT_EQ(Run("--script " + (dir / "call.txt").string() + " --dump-state " + (dir / "d.json").string()), 3) << c.script;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.script << ": " << Output();
        // Exit code 3 alone would not show this, because a bot that gives up also exits with 3 and
        // still writes its dump.
        EXPECT_FALSE(fs::exists(dir / "d.json")) << "no frame ran";
    }
}

// A font under fonts/ that the glyph reader cannot read safely is named with its reason.
TEST_F(CommandLine, ValidateNamesADamagedFont) {
    Write("content/scenes/Game.json", R"({"objects":[{"name":"World"}]})");
    fs::create_directories(dir / "content/fonts");
    std::ifstream in(fs::path(TT_SOURCE_DIR) / "assets/fonts/Comfortaa-Bold.ttf", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A TrueType file starts with its table directory, so the first half still lists tables whose
    // data lay in the half cut off.
    std::ofstream(dir / "content/fonts/Cut.ttf", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // This Game has no LevelManager, so --validate would exit with 1 even with a sound font; the
    // two message checks are what prove that the font was noticed.
    EXPECT_EQ(Run("--validate"), 1);
    EXPECT_NE(Output().find("fonts/Cut.ttf: /: damaged font: the "), std::string::npos) << Output();
    EXPECT_NE(Output().find("runs past the end of the file"), std::string::npos) << Output();
}

// The game decodes a picture only when it first draws it, so a PNG whose header reads but whose
// data is cut short must be named by --validate.
TEST_F(CommandLine, ValidateNamesAPictureWhoseDataIsBroken) {
    Write("content/scenes/Game.json", R"({"objects":[{"name":"World"}]})");
    fs::create_directories(dir / "content/thumbs");
    std::ifstream in(fs::path(TT_SOURCE_DIR) / "assets/catalogues/thumbs/hair-flame.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature and header chunk of a PNG take its first 33 bytes, so half the file keeps a
    // readable size and loses only later data.
    std::ofstream(dir / "content/thumbs/cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(Run("--validate"), 1);
    EXPECT_NE(Output().find("thumbs/cut.png: /: not a readable image"), std::string::npos) << Output();
}

// A bot in a scene with nothing a player could press or steer gives up, says where it stood and
// exits like a failed script, instead of running for ever.
TEST_F(CommandLine, AutoplayWithNothingToPlayGivesUp) {
    // No --seconds is given, so the run ends only if the bot gives up by itself.
    EXPECT_EQ(Run("--autoplay --dump-state " + (dir / "stuck.json").string()), 3);
    EXPECT_NE(Output().find("autoplay: no run finished"), std::string::npos) << Output();
    EXPECT_NE(Output().find("stuck: nothing to press for 60 s in scene \"Game\""), std::string::npos) << Output();
    EXPECT_GE(Dump("stuck.json")["time"].get<double>(), 60.0);
}

TEST_F(CommandLine, ValidateReportsEveryBrokenFileAndExitsOne) {
    // Files that load but hold no game: the game's own rules speak.
    EXPECT_EQ(Run("--validate"), 1) << Output();
    EXPECT_NE(Output().find("scenes/Game.json: /: the game scene needs a LevelManager"), std::string::npos) << Output();
    fs::create_directories(dir / "content/templates");
    // The scale has two numbers where three are needed, and it belongs to the first child, hence
    // /children/0/scale.
    Write("content/templates/broken.json", R"({"name":"B","children":[{"name":"C","scale":[1,1]}]})");
    Write("content/scenes/Other.json", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
    EXPECT_EQ(Run("--validate"), 1);
    std::string out = Output();
    EXPECT_NE(out.find("templates/broken.json: /children/0/scale: expected an array of 3 numbers"), std::string::npos) << out;
    EXPECT_NE(out.find("scenes/Other.json: /objects/0/components/0/type"), std::string::npos) << out;
    // The two are the template and Other.json. Game.json still lacks its LevelManager but is not
    // counted, so the game's own rules are reported only once the files themselves load.
    EXPECT_NE(out.find("validate: 2 errors"), std::string::npos) << out;
}

}  // namespace
}  // namespace tt::test
