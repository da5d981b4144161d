// Game state events, the haptic table with its throttle, and the finish camera switch.
#include "game/GameManager.h"

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Drives one GameManager through its public calls and judges it by what those calls leave behind:
// journal records, log lines, state events and the two camera objects. Make puts the component on
// a fresh object, and Haptics turns the journal's pulses into strings that a test compares as one
// ordered list. The journal keeps filling during a test, even across a scene reload, so a list
// holds the pulses since the test began.
class GameManagerTest : public GameTestScene {
protected:
    GameManager* Make() { return scene().CreateObject("Game")->AddComponent<GameManager>(); }
    // A record of kind "Success" with rumble set becomes "Success+rumble", so one comparison
    // covers kind, rumble, order and pulses that were held back.
    std::vector<std::string> Haptics() {
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("haptics"))
            out.push_back(r["kind"].get<std::string>() + (r["rumble"].get<bool>() ? "+rumble" : ""));
        return out;
    }
};

TEST_F(GameManagerTest, SetsUpAnalyticsAtCreation) {
    Make();
    ASSERT_EQ(Journal::Channel("analytics").size(), 1u);
    EXPECT_EQ(Journal::Channel("analytics")[0]["event"], "setup");
}

TEST_F(GameManagerTest, StateChangesRaiseOneEventWithNewThenOld) {
    GameManager* gm = Make();
    std::vector<std::pair<GameState, GameState>> seen;
    // The subscription belongs to the class and the lambda refers to the local list, so the token
    // must be given back before the test returns.
    int token = GameManager::SubscribeGameStateChanged([&](GameState n, GameState o) { seen.push_back({n, o}); });
    // Setting Prepare raises nothing here and Paused comes after the unsubscribe, which leaves
    // Playing as the one pair heard out of three calls.
    gm->SetGameState(GameState::Prepare);
    gm->SetGameState(GameState::Playing);
    GameManager::UnsubscribeGameStateChanged(token);
    gm->SetGameState(GameState::Paused);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, GameState::Playing);
    EXPECT_EQ(seen[0].second, GameState::Prepare);
    gm->_gameStateChanged(GameState::Playing, GameState::Prepare);
    EXPECT_EQ(Log::Lines().back().text, "Game State changed from 'Prepare' to 'Playing'");
}

TEST_F(GameManagerTest, HapticTable) {
    GameManager* gm = Make();
    // Ten values give nine pulses, so an entry's place in the list is its action's value. No
    // action repeats, so the throttle cannot hide an entry.
    for (int a = 0; a <= 9; ++a) gm->Haptic(static_cast<GameActionType>(a));
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"MediumImpact", "Selection", "Success+rumble", "RigidImpact",
                                                   "LightImpact", "HeavyImpact+rumble", "Success+rumble", "Failure",
                                                   "Selection+rumble"}))
        << "9 and above play nothing";
}

TEST_F(GameManagerTest, ObstacleHealthReducedIsThrottledToOnePerTenthOfASecond) {
    GameManager* gm = Make();
    gm->Haptic(GameActionType::ObstacleHealthReduced);
    Frames(3);  // 0.05 s
    gm->Haptic(GameActionType::ObstacleHealthReduced);
    gm->Haptic(GameActionType::ObstacleDestroyed);  // never throttled
    // Seven frames after the first pulse is about 0.117 s. The swallowed second pulse must not
    // restart the wait, or only 0.067 s would have passed.
    Frames(4);  // past 0.1 s
    EXPECT_FLOAT_EQ(gm->hapticWaitTime, 0.0f);
    gm->Haptic(GameActionType::ObstacleHealthReduced);
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"LightImpact", "HeavyImpact+rumble", "LightImpact"}));
}

TEST_F(GameManagerTest, ThrottleEndsWithTheScene) {
    Make()->Haptic(GameActionType::ObstacleHealthReduced);
    // The reload comes while the first pulse's wait still runs; a wait carried over would swallow
    // the second pulse.
    ReloadEmpty();
    GameManager* next = Make();
    EXPECT_FLOAT_EQ(next->hapticWaitTime, 0.0f);
    next->Haptic(GameActionType::ObstacleHealthReduced);
    EXPECT_EQ(Haptics().size(), 2u);
}

TEST_F(GameManagerTest, FinishCameraTakesOnlyThePlayCamerasPosition) {
    GameManager* gm = Make();
    GameObject* play = scene().CreateObject("PlayCam");
    GameObject* finish = scene().CreateObject("FinishCam");
    play->SetPosition({1, 2, 3});
    // The two cameras start with different yaws, so a copied rotation would show as 20 degrees
    // instead of 90.
    play->SetEulerAngles({10, 20, 0});
    finish->SetEulerAngles({0, 90, 0});
    finish->SetActive(false);
    gm->mainCamera = play;
    gm->finishCamera = finish;
    gm->ChangeCameraToFinish();
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(finish->position(), glm::vec3(1, 2, 3), 1e-5f)));
    EXPECT_NEAR(finish->eulerAngles().y, 90.0f, 1e-3);
}

}  // namespace
}  // namespace tt::test
