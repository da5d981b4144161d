// LevelManager: the game scene's owner of the level table and of the current Run: creates the
// chosen level at creation, owns the run, applies the rules that need more than the run itself
// (the report to analytics, the longer start bought on the home screen, the reward paid on the
// result) and times the run's rush meter. The mermaid, the HUD, the cameras, the effects and the
// screens listen to the run's events; this class calls none of them.
//   if (Run* run = LevelManager::CurrentRun()) run->AddPearl(pearl->position());
// Depends on: core, content, services; progress (saves, wallet); game (Run, Level).
#pragma once
#include <functional>
#include <vector>

#include "game/Level.h"
#include "game/Run.h"
#include "platform/core/Component.h"

namespace tt {

class SaveBatch;

class LevelManager : public Component {
public:
    static inline Handle<LevelManager> Instance;  // the manager created last

    std::vector<Level> Levels;           // the level table; row k-1 holds level k
    Handle<GameObject> LevelContainer;   // parent under which the level is created
    static constexpr float kDefaultRushDuration = 5.0f;
    float rushDuration = kDefaultRushDuration;  // how long a full rush meter takes to drain
    const Level* currentLevel = nullptr; // the row being played; set by LoadLevel
    // The run's state under the keys the state dump and the tools read; copied from the run as it
    // changes, never written by anyone else.
    int score = 0;                       // the run's score: the tail length times 10
    int pearlsCollected = 0;             // pearls taken in this run
    int rewardMultiplier = 1;            // the lowest finish step reached

    // The live manager's run; null when the scene has none.
    static Run* CurrentRun();
    Run& run() { return run_; }
    const Run& run() const { return run_; }

    void LoadLevel();
    // The table position to play for the running level (a fresh draw past the table).
    int DrawTablePosition() const;
    // The player pressed start: the run swims.
    void LevelStart();
    // The result, decided by the game or by content.
    void LevelComplete();
    void LevelFailed();
    // The finish prompt is over: the tail is measured.
    void LevelFinishStepTailCalculation();
    // The finish camera reports that its turn to the staircase has ended.
    void OnCameraTurned();
    // The tail measurement has ended: won with a multiplier of 1 or more, otherwise lost.
    void DecideResult();
    void ReloadLevel();
    int GetScore() const { return run_.score(); }
    const Level* GetLevel() const { return currentLevel; }
    // The run's score as the high score if it beats it, in the win screen's commit.
    void SaveScore(SaveBatch& batch);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    static void Reflect(Fields<LevelManager>& f) {
        f.Field("Levels", &LevelManager::Levels).Field("LevelContainer", &LevelManager::LevelContainer)
            .Field("rushDuration", &LevelManager::rushDuration)
            .Field("score", &LevelManager::score)
            .Field("pearlsCollected", &LevelManager::pearlsCollected)
            .Field("rewardMultiplier", &LevelManager::rewardMultiplier);
    }

private:
    // The rules run on entering a phase, before anyone else hears of it.
    void OnPhase(RunPhase now);

    Run run_{kDefaultRushDuration};  // the run being played in this scene
};

// The subscriptions a component holds on the run's events. Dropped when the holder goes; the
// run may have gone first, with its scene.
//   RunListener listener_;
//   listener_.On(&Run::ScoreChanged, [self](int score) { if (self) self->UpdateScore(score); });
class RunListener {
public:
    RunListener() = default;
    RunListener(const RunListener&) = delete;
    RunListener& operator=(const RunListener&) = delete;
    ~RunListener() { Drop(); }

    // Subscribes `handler` to `event` of the live manager's run; false when there is none.
    template <class... Args, class F> bool On(Event<Args...> Run::*event, F handler) {
        LevelManager* manager = LevelManager::Instance.Get();
        if (!manager) return false;
        if (manager_ && manager_.Get() != manager) Drop();
        manager_ = manager;
        const int token = (manager->run().*event).Subscribe(std::move(handler));
        drops_.push_back([event, token](Run& run) { (run.*event).Unsubscribe(token); });
        return true;
    }
    void Drop() {
        if (LevelManager* manager = manager_.Get())
            for (auto& drop : drops_) drop(manager->run());
        drops_.clear();
        manager_ = nullptr;
    }

private:
    Handle<LevelManager> manager_;                  // whose run the subscriptions are on
    std::vector<std::function<void(Run&)>> drops_;  // one unsubscription per subscription
};

}  // namespace tt
