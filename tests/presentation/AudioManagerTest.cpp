// The sound table: lookups by exact name, restarts, toggles and the background on the first frame.
#include "presentation/AudioManager.h"

#include "platform/content/Assets.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

class AudioManagerTest : public GameTestScene {
protected:
    // Fills the table while the object is still detached and attaches it last; the tests expect
    // one source per row as soon as this returns, before any frame has run.
    AudioManager* MakeManager(std::vector<std::pair<std::string, bool>> rows) {
        auto* m = scene().CreateDetached("Audio")->AddComponent<AudioManager>();
        for (auto& [name, loop] : rows) {
            Sound s;
            s.name = name;
            s.loop = loop;
            s.clip = clip;
            m->sounds.push_back(s);
        }
        scene().AttachDetached(m->gameObject(), nullptr);
        return m;
    }
    // Flattens the journal to "event name" strings such as "play Background", so one comparison
    // checks both the calls and their order.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("sounds")) out.push_back(r["event"].get<std::string>() + " " + r["name"].get<std::string>());
        return out;
    }
    // The clip lives in memory: 1000 zero samples at 1000 Hz, long enough that a sound is still
    // playing when the test asks a frame later.
    void SetUp() override {
        GameTestScene::SetUp();
        clip.path = "test.wav";
        auto c = std::make_shared<AudioClip>();
        c->sampleRate = 1000;
        c->channels = 1;
        c->samples.assign(1000, 0);  // one second
        clip.asset = c;
    }
    AssetRef<AudioClip> clip;
};

TEST_F(AudioManagerTest, LooksUpTheFirstRowByExactName) {
    AudioManager* m = MakeManager({{"Click", false}, {"Click", true}, {"Background", true}});
    EXPECT_EQ(m->gameObject()->GetComponentsInChildren<AudioSource>().size(), 3u) << "a source per row";
    Frames(1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"play Background"}));
    EXPECT_TRUE(m->IsPlaying("Background"));
    AudioManager::Click();
    // A second click while the first still sounds counts as another play.
    AudioManager::Click();
    m->Play("click");        // case matters
    m->Play("Nothing");      // unknown: ignored
    EXPECT_EQ(m->GetSound("Click"), &m->sounds[0]);
    EXPECT_FALSE(m->sounds[1].source->IsPlaying()) << "only the first row of a name is used";
    EXPECT_EQ(m->GetSound("Nothing"), nullptr);
    EXPECT_FALSE(m->IsPlaying("Nothing"));
    // One Background and two Clicks make three; the wrong-case and unknown names must leave no
    // record.
    EXPECT_EQ(Played().size(), 3u);
}

TEST_F(AudioManagerTest, ToggleStopsAndRestartsALoop) {
    AudioManager* m = MakeManager({{"RewardSfx", true}});
    Frames(1);  // no Background row: nothing plays
    EXPECT_TRUE(Played().empty());
    m->Toggle("RewardSfx");
    EXPECT_TRUE(m->IsPlaying("RewardSfx"));
    m->Toggle("RewardSfx");
    EXPECT_FALSE(m->IsPlaying("RewardSfx"));
    // The static shortcuts reach the manager without a pointer and journal the same events as
    // Toggle, hence the repeated play and stop pair.
    AudioManager::StartRewardSfx();
    AudioManager::StopRewardSfx();
    EXPECT_EQ(Played(), (std::vector<std::string>{"play RewardSfx", "stop RewardSfx", "play RewardSfx", "stop RewardSfx"}));
}

TEST_F(AudioManagerTest, ShortcutsDoNothingWithoutAManager) {
    // With no manager in the scene the call must return quietly.
    AudioManager::Click();
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace tt::test
