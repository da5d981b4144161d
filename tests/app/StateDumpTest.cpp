// Where a state dump goes: a file is replaced in one step (a reader that opened the previous dump
// keeps reading all of it), a missing folder is made, and a link is written through, never
// replaced by a file of its own, except inside the data directory, where a link is replaced.
// What it shows of the data files: any bytes, any nesting, without failing. What it shows of the
// scene and the services: each object's world pose and the clips it plays, each service record's
// time and frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDirectory.h"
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

// An object's world pose in the dump: position, rotation and scale with its parent's folded in;
// an animation player's authored clips that show (with seconds into them); service records with
// the game time and frame they were made at, after their own fields.
TEST(StateDump, ShowsEachObjectsPoseAndClipAndWhenEachRecordWasMade) {
    Time::Reset();
    Journal::Clear();
    Runtime::SetActiveScene(std::make_unique<Scene>("dump", 0));
    Scene& scene = *Runtime::ActiveScene();
    GameObject* parent = scene.CreateObject("Parent");
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalEulerAngles({0, 90, 0});
    GameObject* child = scene.CreateObject("Child", parent);
    child->SetLocalScale({1, 3, 1});
    auto* player = child->AddComponent<AnimationPlayer>();
    for (const char* name : {"Swim", "Idle"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        clip->loop = true;
        player->clips.push_back({std::string("animations/") + name + ".json", clip});
    }
    ASSERT_TRUE(player->Play("Swim"));
    player->Evaluate(0.25f);
    Time::time = 1.5;
    Time::frameCount = 90;
    Journal::Record("haptics", {{"kind", "Selection"}});

    const nlohmann::ordered_json dump = BuildStateDump();
    const nlohmann::ordered_json& shown = dump["objects"][1];
    ASSERT_EQ(shown["path"], "Parent/Child");
    EXPECT_NEAR(shown["rotation"][1].get<float>(), 90.0f, 1e-3f);
    EXPECT_NEAR(shown["scale"][1].get<float>(), 6.0f, 1e-4f);
    const std::vector<std::string> keys = [&] {
        std::vector<std::string> out;
        for (auto it = shown.begin(); it != shown.end(); ++it) out.push_back(it.key());
        return out;
    }();
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "active", "activeSelf", "tag", "position", "rotation", "scale",
                                              "animation", "components"}));
    ASSERT_EQ(shown["animation"].size(), 1u) << shown["animation"].dump() << ": only the clip that plays";
    EXPECT_EQ(shown["animation"][0]["clip"], "Swim");
    EXPECT_NEAR(shown["animation"][0]["time"].get<float>(), 0.25f, 1e-5f);
    EXPECT_EQ(shown["animation"][0]["playing"], true);
    EXPECT_FALSE(dump["objects"][0].contains("animation")) << "no player, no animation";

    EXPECT_EQ(dump["services"]["haptics"][0].dump(), R"({"kind":"Selection","time":1.5,"frame":90})");
    EXPECT_EQ(Journal::Channel("haptics")[0].dump(), R"({"kind":"Selection"})") << "the records themselves are as made";
    Runtime::Shutdown();
    Journal::Clear();
    Time::Reset();
}

TEST(StateDump, ReportsAFolderItCannotWrite) {
    TempFolder folder;
    std::ofstream(folder.Path() / "plain") << "x";
    std::string why;
    EXPECT_FALSE(WriteStateDump((folder.Path() / "plain" / "live.json").string(), why));
    EXPECT_NE(why.find("live.json"), std::string::npos) << why;
}

TEST(StateDump, ALinkInTheDataDirectoryIsReplacedNotFollowed) {
    TempFolder folder;
    DataDirectory::SetRoot(folder.Path() / "data");
    const fs::path outside = folder.Path() / "outside.txt";
    std::ofstream(outside) << "another program's file";
    const fs::path link = folder.Path() / "data" / "dump.json";
    fs::create_symlink(outside, link);
    std::string why;
    ASSERT_TRUE(WriteStateDump(link.string(), why)) << why;
    EXPECT_FALSE(fs::is_symlink(link));
    std::ifstream target(outside);
    EXPECT_EQ(ReadAll(target), "another program's file");
}

// Data files the dump must show without stopping: bytes that are not UTF-8 (as text and inside
// JSON strings) and brackets nested far past any file the game writes.
TEST(StateDump, ShowsDataFilesOfAnyBytesAndAnyDepth) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"bytes that are not UTF-8", std::string("\xff\xfe{\"ID\":1}\xc3")},
        {"a JSON string that is not UTF-8", std::string("{\"ID\":\"\xe9t\xe9\"}")},
        {"100,000 nested brackets", std::string(100000, '[') + std::string(100000, ']')},
        {"deep objects cut short", [] {
             std::string s;
             for (int i = 0; i < 50000; ++i) s += "{\"a\":";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        DataDirectory::SetRoot(folder.Path() / "data");
        std::ofstream(folder.Path() / "data" / "UnlockedPatterns.json", std::ios::binary) << c.text;
        DataDirectory::RegisterKnownFile("UnlockedPatterns.json");
        const fs::path file = folder.Path() / "dump.json";
        std::string why;
        ASSERT_TRUE(WriteStateDump(file.string(), why)) << why;
        std::ifstream in(file);
        const auto dump = nlohmann::json::parse(ReadAll(in), nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << "the dump is valid JSON";
        EXPECT_TRUE(dump["files"].contains("UnlockedPatterns.json"));
    }
}

}  // namespace
}  // namespace tt::test
