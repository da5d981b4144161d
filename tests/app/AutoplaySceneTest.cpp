// The bot's sense of a new scene: each scene it meets starts its waits and its watch for being
// stuck afresh, also when the allocator puts the new scene where the last one stood (the bot once
// told scenes apart by their address, so a run's course depended on where scenes were allocated).
#include <gtest/gtest.h>

#include <memory>

#include "app/Autoplay.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace tt::test {
namespace {

// A host with nothing on screen: the bot finds nothing to press and only watches the clock.
class IdleHost : public ScriptHost {
public:
    double time = 0.0;
    bool Click(const std::string&, int, std::string&) override { return false; }
    void Pointer(bool, float, float) override {}
    void SetPreference(const std::string&, int) override {}
    void Reload() override {}
    bool Call(const std::string&, const std::vector<std::string>&, std::string&) override { return false; }
    bool Screenshot(const std::string&, std::string&) override { return false; }
    bool Dump(const std::string&, std::string&) override { return false; }
    void Quit() override {}
    double GameTime() const override { return time; }
    float WindowWidth() const override { return 540.0f; }
    float WindowHeight() const override { return 960.0f; }
};

TEST(AutoplayScenes, ASceneMadeWhereTheLastOneStoodIsANewScene) {
    IdleHost host;
    Autoplay bot(1, /*keepPlaying=*/true);
    Runtime::Shutdown();
    Runtime::SetActiveScene(std::make_unique<Scene>("First", 0));
    const Scene* first = Runtime::ActiveScene();
    bot.BeforeFrame(host);
    host.time = 50.0;  // nothing to press for 50 s: not yet stuck
    bot.BeforeFrame(host);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReason();

    Runtime::Shutdown();  // the first scene's block is freed last, so the next one of its size takes it
    Runtime::SetActiveScene(std::make_unique<Scene>("Second", 0));
    if (Runtime::ActiveScene() != first) GTEST_SKIP() << "the allocator put the second scene elsewhere";
    host.time = 100.0;
    bot.BeforeFrame(host);
    EXPECT_FALSE(bot.stuck()) << "the second scene has been up for no time at all: " << bot.stuckReason();
    host.time = 170.0;
    bot.BeforeFrame(host);
    EXPECT_TRUE(bot.stuck()) << "70 s of nothing in the second scene";
    Runtime::Shutdown();
}

}  // namespace
}  // namespace tt::test
