#include "game/LevelManager.h"

#include "mermaid/MermaidController.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"
#include "presentation/AudioManager.h"
#include "progress/SaveSystem.h"

namespace tt {

void LevelManager::Awake() {
    RegisterLatest(Instance, this);
    LoadLevel();
}

void LevelManager::Start() {
    if (SaveSystem::IsFirstLaunch()) {
        SaveSystem::SetFirstLaunch(false);
        Analytics::LevelUp(SaveSystem::GetCurrentTempLevel());
    }
}

void LevelManager::LoadLevel() {
    GameObject* container = LevelContainer.Get();
    if (!container) {
        Log::Error("LevelManager: LevelContainer is not set");
        return;
    }
    for (size_t i = 0; i < container->childCount(); ++i) scene().Destroy(container->GetChild(i));
    int position = SaveSystem::GetCurrentLevel();
    if (position < 1 || position > static_cast<int>(Levels.size()) || !Levels[position - 1].prefab) {
        Log::Error("LevelManager: no level template at table position " + std::to_string(position));
        return;
    }
    currentLevel = &Levels[position - 1];
    Instantiate(*currentLevel->prefab, container);
}

void LevelManager::LevelStart() {
    Analytics::MissionStarted(SaveSystem::GetCurrentTempLevel());
    if (MermaidController* mermaid = MermaidController::Instance.Get()) mermaid->SetActive(true);
}

void LevelManager::LevelComplete() {
    Analytics::MissionComplete();
    AudioManager::LevelSuccess();
}

void LevelManager::LevelFailed() {
    Analytics::MissionFailed();
    AudioManager::LevelFail();
}

void LevelManager::ReloadLevel() { Runtime::LoadScene(Runtime::ActiveBuildIndex()); }

void LevelManager::EditScore(int value) { score = value; }

void LevelManager::AddScore(int value) { score += value; }

void LevelManager::SaveScore() { SaveSystem::SetHighScore(score); }

void LevelManager::AddPearls(int value) { pearlsCollected += value; }

}  // namespace tt
