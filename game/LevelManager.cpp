#include "game/LevelManager.h"

#include <algorithm>
#include <climits>

#include "game/GameManager.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "progress/CoinManager.h"
#include "progress/SaveSystem.h"

namespace tt {

Run* LevelManager::CurrentRun() {
    LevelManager* manager = Instance.Get();
    return manager ? &manager->run_ : nullptr;
}

void LevelManager::Awake() {
    RegisterLatest(Instance, this);
    // The rules of a phase come before every listener: subscribed first, here.
    run_.PhaseChanged.Subscribe([this](RunPhase now, RunPhase) { OnPhase(now); });
    run_.ScoreChanged.Subscribe([this](int value) { score = value; });
    run_.PearlTaken.Subscribe([this](glm::vec3) { pearlsCollected = run_.pearls(); });
    run_.MultiplierChanged.Subscribe([this](int step) { rewardMultiplier = step; });
    LoadLevel();
}

void LevelManager::Start() {
    if (SaveSystem::IsFirstLaunch()) {
        SaveSystem::SetFirstLaunch(false);
        Analytics::LevelUp(SaveSystem::GetCurrentTempLevel());
    }
}

// After the frame's updates and tweens, so a change of rush mode takes effect from the next frame
// on, the same for every component. The authored rush duration is read each frame, as content
// or a test may change it.
void LevelManager::LateUpdate() {
    run_.SetRushDuration(rushDuration);
    run_.Tick(Time::deltaTime);
}

void LevelManager::LoadLevel() {
    GameObject* container = LevelContainer.Get();
    if (!container) {
        Log::Error("LevelManager: LevelContainer is not set");
        return;
    }
    for (size_t i = 0; i < container->childCount(); ++i) scene().Destroy(container->GetChild(i));
    int position = DrawTablePosition();
    if (position < 1 || position > static_cast<int>(Levels.size()) || !Levels[position - 1].prefab) {
        Log::Error("LevelManager: no level template at table position " + std::to_string(position));
        return;
    }
    currentLevel = &Levels[position - 1];
    Instantiate(*currentLevel->prefab, container);
}

int LevelManager::DrawTablePosition() const {
    return SaveSystem::GetCurrentLevel(static_cast<int>(Levels.size()),
                                       [this](int position) { return Levels[position - 1].IsBonusLevel(); });
}

void LevelManager::LevelStart() { run_.Enter(RunPhase::Swimming); }
void LevelManager::LevelComplete() { run_.Enter(RunPhase::Won); }
void LevelManager::LevelFailed() { run_.Enter(RunPhase::Failed); }
void LevelManager::LevelFinishStepTailCalculation() { run_.Enter(RunPhase::Measuring); }
void LevelManager::OnCameraTurned() { run_.CameraTurned.Raise(); }
void LevelManager::DecideResult() { run_.Enter(run_.multiplier() < 1 ? RunPhase::Failed : RunPhase::Won); }

namespace {
// Content keeps rewards small, but the sum is made in 64 bits and held inside int.
int WinReward(const Level& level, const Run& run) {
    const long long reward = static_cast<long long>(level.winReward) +
                             2LL * run.paidPearls() * static_cast<long long>(run.multiplier());
    return static_cast<int>(std::clamp<long long>(reward, 0, INT_MAX));
}

// The game state a phase of the run stands for. No phase is Paused or PreGameOver.
GameState GameStateOf(RunPhase phase) {
    switch (phase) {
    case RunPhase::Home: return GameState::Prepare;
    case RunPhase::Won: return GameState::Complete;
    case RunPhase::Failed: return GameState::GameOver;
    default: return GameState::Playing;
    }
}
}  // namespace

void LevelManager::OnPhase(RunPhase now) {
    if (GameManager* game = GameManager::Instance.Get()) game->SetGameState(GameStateOf(now));
    switch (now) {
    case RunPhase::Swimming:
        Analytics::MissionStarted(SaveSystem::GetCurrentTempLevel());
        // The longer start paid for on the home screen is this run's now.
        SaveSystem::UseStartLonger();
        break;
    case RunPhase::Won:
    case RunPhase::Failed: {
        const bool won = now == RunPhase::Won;
        if (won)
            Analytics::MissionComplete();
        else
            Analytics::MissionFailed();
        if (!currentLevel) {
            Log::Error("LevelManager: no level is being played");
            break;
        }
        run_.SetReward(won ? WinReward(*currentLevel, run_) : currentLevel->loseReward);
        if (CoinManager* wallet = CoinManager::Instance.Get()) wallet->Earn(run_.reward());
        break;
    }
    default:
        break;
    }
}

void LevelManager::ReloadLevel() { Runtime::LoadScene(Runtime::ActiveBuildIndex()); }

void LevelManager::SaveScore(SaveBatch& batch) { SaveSystem::SetHighScore(run_.score(), batch); }

}  // namespace tt
