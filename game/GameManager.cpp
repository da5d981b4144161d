/*
 * Holds the game state and announces its changes, plays haptics per game action, swaps the play
 * camera for the finish camera and loads scenes. The level manager sets the state from the run's
 * phases, and one event shared by the whole process passes changes on. That event outlives a
 * scene, so a subscriber has to keep its token and give it back.
 */
#include "game/GameManager.h"

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

namespace tt {
namespace {
Event<GameState, GameState>& GameStateChanged() {
    static Event<GameState, GameState> event;
    return event;
}
}  // namespace

int GameManager::SubscribeGameStateChanged(StateHandler handler) {
    return GameStateChanged().Subscribe(std::move(handler));
}
void GameManager::UnsubscribeGameStateChanged(int token) { GameStateChanged().Unsubscribe(token); }

void GameManager::Awake() {
    Analytics::Setup();
    RegisterLatest(Instance, this);
}

void GameManager::SetGameState(GameState state) {
    // Swimming, LastJump, Seated and Measuring all map to Playing, so the first of them raises the
    // event and the others end here.
    if (state == _gameState) return;
    GameState old = _gameState;
    // Stored before the event is raised, so a handler that reads gameState() gets the new value.
    _gameState = state;
    GameStateChanged().Raise(state, old);
}

void GameManager::_gameStateChanged(GameState state, GameState oldStat) {
    Log::Info("Game State changed from '" + Codec<GameState>::Write(oldStat).get<std::string>() + "' to '" +
              Codec<GameState>::Write(state).get<std::string>() + "'");
}

void GameManager::Haptic(GameActionType _action) {
    switch (_action) {
        case GameActionType::TailPickup: Haptics::Play(HapticKind::MediumImpact, false); break;
        case GameActionType::PearlPickup: Haptics::Play(HapticKind::Selection, false); break;
        case GameActionType::RushMode: Haptics::Play(HapticKind::Success, true); break;
        case GameActionType::RushProgress: Haptics::Play(HapticKind::RigidImpact, false); break;
        case GameActionType::ObstacleHealthReduced:
            if (hapticWaitTime > 0) return;
            Haptics::Play(HapticKind::LightImpact, false);
            // Set before the routine starts, as the routine takes its wait from this field;
            // further hits within 0.1 s return above.
            hapticWaitTime = 0.1f;
            StartRoutine(HapticWaitTimeCountdown());
            break;
        case GameActionType::ObstacleDestroyed: Haptics::Play(HapticKind::HeavyImpact, true); break;
        case GameActionType::Success: Haptics::Play(HapticKind::Success, true); break;
        case GameActionType::Fail: Haptics::Play(HapticKind::Failure, false); break;
        case GameActionType::Select: Haptics::Play(HapticKind::Selection, true); break;
        default: break;  // values outside the table play nothing
    }
}

Routine GameManager::HapticWaitTimeCountdown() {
    co_await WaitSeconds{hapticWaitTime};
    hapticWaitTime = 0.0f;
}

void GameManager::ChangeCameraToFinish() {
    GameObject* finish = finishCamera.Get();
    GameObject* play = mainCamera.Get();
    // Both are checked before either is touched, so a missing reference leaves the play camera
    // active.
    if (!finish || !play) {
        Log::Error("ChangeCameraToFinish: both camera references must be set in the scene");
        return;
    }
    finish->SetActive(true);
    finish->SetPosition(play->position());
    play->SetActive(false);
}

// Chosen by build index, unlike the two scenes below, so reordering the build list changes what
// this loads.
void GameManager::LoadHomeScene() { Runtime::LoadScene(0); }
void GameManager::LoadShopScene() { Runtime::LoadScene("ShopScene"); }
void GameManager::LoadPrizeScene() { Runtime::LoadScene("NewSkinUnlockedScene"); }

}  // namespace tt
