// LevelManager: the game scene's owner of the level table and of the current run: creates the
// chosen level at creation, keeps the run's score, pearls and reward multiplier, starts the run
// and ends it as completed or failed.
// Depends on: core, content, progress, services; the mermaid, screens and cameras by Instance.
#pragma once
#include <vector>

#include "game/Level.h"
#include "mermaid/MermaidController.h"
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
    Handle<MermaidController> mermaidController;  // the scene's mermaid, found on the first frame
    int score = 0;                       // the run's score: the tail length times 10
    int pearlsCollected = 0;             // pearls picked up in this run
    int rewardMultiplier = 1;            // the finish step reached; written by the finish steps

    void LoadLevel();
    void LevelStart();
    void LevelComplete();
    void LevelFailed();
    void LevelFinishStepTailCalculation();
    void ReloadLevel();
    void EditScore(int value);
    void AddScore(int value);
    int GetScore() const { return score; }
    const Level* GetLevel() const { return currentLevel; }
    // The run's score as the high score if it beats it, in the win screen's commit.
    void SaveScore(SaveBatch& batch);
    void AddPearls(int value);

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<LevelManager>& f) {
        f.Field("Levels", &LevelManager::Levels).Field("LevelContainer", &LevelManager::LevelContainer)
            .Field("rushDuration", &LevelManager::rushDuration).Field("mermaidController", &LevelManager::mermaidController)
            .Field("score", &LevelManager::score)
            .Field("pearlsCollected", &LevelManager::pearlsCollected)
            .Field("rewardMultiplier", &LevelManager::rewardMultiplier);
    }
};

}  // namespace tt
