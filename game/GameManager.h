// GameManager: the game state with its change event, the haptic feedback per game action, the
// switch from the play camera to the finish camera, and the loading of the game's three scenes.
// Depends on: core, content, services.
#pragma once
#include <array>
#include <functional>
#include <map>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

enum class GameState : int32_t { Prepare = 0, Playing = 1, Paused = 2, Complete = 3, PreGameOver = 4, GameOver = 5 };

enum class GameActionType : int32_t {
    TailPickup = 0,
    PearlPickup = 1,
    RushMode = 2,
    RushProgress = 3,
    ObstacleHealthReduced = 4,
    ObstacleDestroyed = 5,
    Success = 6,
    Fail = 7,
    Select = 8,
};

template <> struct EnumNames<GameState> {
    static constexpr std::array names{"Prepare", "Playing", "Paused", "Complete", "PreGameOver", "GameOver"};
};
template <> struct EnumNames<GameActionType> {
    static constexpr std::array names{"TailPickup", "PearlPickup", "RushMode", "RushProgress", "ObstacleHealthReduced",
                                      "ObstacleDestroyed", "Success", "Fail", "Select"};
};

class GameManager : public Component {
public:
    static inline Handle<GameManager> Instance;  // the manager created last

    using StateHandler = std::function<void(GameState newState, GameState oldState)>;
    static int SubscribeGameStateChanged(StateHandler handler);  // returns a token
    static void UnsubscribeGameStateChanged(int token);

    Handle<GameObject> mainCamera;    // the play camera object
    Handle<GameObject> finishCamera;  // the finish camera object
    float hapticWaitTime = 0.0f;      // throttle of ObstacleHealthReduced haptics; 0 = none running

    GameState gameState() const { return _gameState; }
    // Set by the level manager as the run enters a phase (Home: Prepare; swimming to the
    // measured finish: Playing; Won: Complete; Failed: GameOver).
    void SetGameState(GameState state);
    // Writes the state-change line to the debug log; nothing subscribes it.
    void _gameStateChanged(GameState state, GameState oldStat);

    void Haptic(GameActionType _action);
    void ChangeCameraToFinish();
    static void LoadHomeScene();
    static void LoadShopScene();
    static void LoadPrizeScene();

    void Awake() override;
    static void Reflect(Fields<GameManager>& f) {
        f.Field("mainCamera", &GameManager::mainCamera).Field("finishCamera", &GameManager::finishCamera)
            .Field("hapticWaitTime", &GameManager::hapticWaitTime).Field("_gameState", &GameManager::_gameState);
    }

private:
    Routine HapticWaitTimeCountdown();
    GameState _gameState = GameState::Prepare;  // the current state
};

}  // namespace tt
