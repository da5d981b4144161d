// The run: the chosen level under its container, the first-launch report, and how starting,
// completing and failing the run reach analytics, sounds, the mermaid, the screens and the
// game state.
#include "game/LevelManager.h"

#include "game/GameManager.h"
#include "screens/GameplayScreen.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// Plays a run from loading to its result in the screens scene and checks each place the result
// must reach. Build sets the scene up, a frame lets it start, LevelStart begins the run and
// LevelComplete or LevelFailed ends it. Effects are read from the journal, the sounds played, the
// screen names and the GameManager's state. Screens are read a frame after the call that changes
// them, while state is read at once.
class LevelManagerTest : public ScreensFixture {
protected:
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("analytics")) out.push_back(r["event"].get<std::string>());
        return out;
    }
};

TEST_F(LevelManagerTest, OnlyTheChosenLevelEndsUpInTheContainer) {
    Build();
    GameObject* container = manager->LevelContainer.Get();
    // A level left in the container beforehand must be gone a frame after LoadLevel, with only the
    // loaded one in its place.
    scene().CreateObject("AuthoredLevel", container);
    manager->LoadLevel();
    Frames(1);
    ASSERT_EQ(container->childCount(), 1u);
    EXPECT_EQ(container->GetChild(0)->name, "Level");
    // Comparing addresses shows that currentLevel points at the entry in Levels itself, not at a
    // copy.
    EXPECT_EQ(manager->currentLevel, &manager->Levels[0]);
}

TEST_F(LevelManagerTest, FirstLaunchReportsOneLevelUp) {
    Build();
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup", "level_up"}));
    // The journal is not cleared, so the list grows: the reload adds its own "setup" but no second
    // "level_up". The memory of the first launch therefore outlives the scene.
    ui->ReloadScene();
    Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup", "level_up", "setup"})) << "later loads send none";
}

TEST_F(LevelManagerTest, StartCompleteAndFail) {
    struct Case {
        const char* what;
        void (LevelManager::*end)();
        const char* event;
        const char* sound;
        const char* screen;
        GameState state;
    };
    const Case cases[] = {
        {"won", &LevelManager::LevelComplete, "mission_complete", "LevelSuccess", "LevelCompleteScreen", GameState::Complete},
        {"lost", &LevelManager::LevelFailed, "mission_failed", "LevelFail", "FailScreen", GameState::GameOver},
    };
    for (const Case& c : cases) {
        // The level number must be stored before Build; 7 then has to come back in the record that
        // LevelStart sends.
        PreferenceStore::SetInt("TEMPLEVEL", 7);
        Build();
        Frames(1);
        // Dropping the records of the scene's start leaves "mission_started" as the first event to
        // compare.
        Journal::Clear();
        EXPECT_EQ(GameManager::Instance->gameState(), GameState::Prepare) << c.what;
        manager->LevelStart();
        EXPECT_EQ(Journal::Channel("analytics").back()["level"], 7) << c.what;
        EXPECT_TRUE(mermaid->isActive) << c.what;
        EXPECT_EQ(GameManager::Instance->gameState(), GameState::Playing) << c.what;
        Frames(1);
        EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"GameplayScreen"})) << c.what;
        (manager->*c.end)();
        Frames(1);
        EXPECT_EQ(Events(), (std::vector<std::string>{"mission_started", c.event})) << c.what;
        EXPECT_EQ(Played(), (std::vector<std::string>{c.sound})) << c.what;
        EXPECT_EQ(ScreenNames(), (std::vector<std::string>{c.screen})) << c.what;
        EXPECT_EQ(GameManager::Instance->gameState(), c.state) << c.what;
        ReloadEmpty();
    }
}

TEST_F(LevelManagerTest, ScoreAndPearlsReachTheHudWhileItIsLive) {
    Build();
    Frames(1);
    // 1.25 times ten is 12.5, cut to 12.
    manager->run().SetTail(1.25f);  // no HUD yet: only the score
    EXPECT_EQ(manager->GetScore(), 12);
    EXPECT_EQ(manager->score, 12) << "the dump's copy follows";
    manager->LevelStart();
    Frames(1);
    GameplayScreen* hud = GameplayScreen::Live();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->ScoreLabel->text, "12");
    // The length is set to 1 first so that the change of -0.35 has a known base: 0.65 gives 6.5,
    // cut to 6. The label follows within the call, with no frame between.
    tail->SetLengthMultiplier(1.0f);
    mermaid->ChangeTailLength(-0.35f);  // 0.65 shows 6
    EXPECT_EQ(hud->ScoreLabel->text, "6");
    manager->run().AddPearl(glm::vec3(0.0f));
    EXPECT_EQ(manager->run().pearls(), 1) << "counted as taken";
    EXPECT_EQ(manager->pearlsCollected, 1);
    EXPECT_EQ(hud->PearlsLabel->text, "0") << "the counter counts it as its icon lands";
    // The wait outlasts the icon's flight; until then the run's count is ahead of the label.
    Seconds(0.7f);
    EXPECT_EQ(hud->PearlsLabel->text, "1");
}

}  // namespace
}  // namespace tt::test
