// Scene loading through the build list and what survives a reload.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tt::test {
namespace {

// Runs the runtime against a two-entry build list, with a builder that notes the entry's name and
// puts one counting component into the new scene. A requested load takes effect when a frame ends,
// so the tests step a frame between the request and the check. The counter keeps one number in a
// static and one in a field, and comparing the two shows what a reload resets.
struct Counter : Component {
    static inline int processWide = 0;  // a static: survives reloads
    int perScene = 0;                   // a field: reset by every load
    void Update() override {
        ++perScene;
        ++processWide;
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The order here gives the build index: Game is 0, ShopScene is 1.
        Runtime::SetBuildList({{"Game", "game.json"}, {"ShopScene", "shop.json"}});
        Runtime::SetSceneBuilder([this](Scene& scene, const BuildEntry& entry) {
            built.push_back(entry.name);
            scene.CreateObject(entry.name)->AddComponent<Counter>();
        });
    }
    void TearDown() override { Runtime::Shutdown(); }
    std::vector<std::string> built;
};

TEST_F(RuntimeTest, LoadsHappenAtTheEndOfTheFrameByIndexOrName) {
    ASSERT_TRUE(Runtime::LoadSceneNow(0));
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 0);
    Runtime::LoadScene("ShopScene");
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 0) << "not before the frame ends";
    Runtime::Frame(1 / 60.0f);
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 1);
    EXPECT_EQ(Runtime::ActiveScene()->name(), "ShopScene");
    Runtime::LoadScene(7);          // unknown index: logged, ignored
    Runtime::LoadScene("Nowhere");  // unknown name: logged, ignored
    Runtime::Frame(1 / 60.0f);
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 1);
}

TEST_F(RuntimeTest, ReloadResetsEverythingButStatics) {
    // The static also outlives a test, so counts left by another one must be cleared first.
    Counter::processWide = 0;
    Runtime::LoadSceneNow(0);
    for (int i = 0; i < 5; ++i) Runtime::Frame(1 / 60.0f);
    // A handle can be tested after its component is destroyed, which a raw pointer could not.
    Handle<Counter> before(Runtime::ActiveScene()->FindFirst<Counter>());
    EXPECT_EQ(before->perScene, 5);
    Runtime::ReloadActiveScene();
    Runtime::Frame(1 / 60.0f);
    EXPECT_FALSE(before) << "the old scene's components are gone";
    Runtime::Frame(1 / 60.0f);
    Counter* after = Runtime::ActiveScene()->FindFirst<Counter>();
    EXPECT_EQ(after->perScene, 1);
    // Five frames, then the reload frame, which still updates the old scene, then one in the new
    // scene: 5 + 1 + 1 = 7.
    EXPECT_EQ(Counter::processWide, 7);
    EXPECT_EQ(built, (std::vector<std::string>{"Game", "Game"}));
}

}  // namespace
}  // namespace tt::test
