#include "game/LevelManager.h"

#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraController.h"
#include "presentation/FinishCameraController.h"
#include "progress/SaveSystem.h"
#include "screens/GameplayScreen.h"
#include "screens/UIManager.h"

namespace tt {

void LevelManager::Awake() {
    RegisterLatest(Instance, this);
    LoadLevel();
}

void LevelManager::Start() {
    mermaidController = scene().FindFirst<MermaidController>();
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

namespace {
// Every game scene has a screen manager; a missing one is a fault of the scene.
UIManager* Screens() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) Log::Error("LevelManager: the scene has no UIManager");
    return ui;
}
}  // namespace

void LevelManager::LevelStart() {
    Analytics::MissionStarted(SaveSystem::GetCurrentTempLevel());
    // The longer start paid for on the home screen is this run's now.
    SaveSystem::UseStartLonger();
    if (UIManager* ui = Screens()) ui->LoadGameplayScreen();
    if (MermaidController* mermaid = mermaidController.Get())
        mermaid->SetActive(true);
    else
        Log::Error("LevelManager: the scene has no MermaidController");
}

void LevelManager::LevelComplete() {
    Analytics::MissionComplete();
    AudioManager::LevelSuccess();
    if (CameraController* camera = CameraController::Instance.Get()) camera->StopWaterSFX();
    if (FinishCameraController* finish = FinishCameraController::Instance.Get()) finish->PlayConfetti();
    if (UIManager* ui = Screens()) ui->LoadWinScreen();
}

void LevelManager::LevelFailed() {
    Analytics::MissionFailed();
    AudioManager::LevelFail();
    if (CameraController* camera = CameraController::Instance.Get()) camera->StopWaterSFX();
    if (UIManager* ui = Screens()) ui->LoadLoseScreen();
}

void LevelManager::LevelFinishStepTailCalculation() {
    if (MermaidController* mermaid = mermaidController.Get()) mermaid->FinishStepTailAnimation();
}

void LevelManager::ReloadLevel() { Runtime::LoadScene(Runtime::ActiveBuildIndex()); }

// The HUD shows the score when one is live (not at the finish or on the result screens).
void LevelManager::EditScore(int value) {
    score = value;
    if (UIManager* ui = UIManager::Instance.Get()) ui->UpdateScoreLabel(score);
}

void LevelManager::AddScore(int value) { EditScore(score + value); }

void LevelManager::SaveScore(SaveBatch& batch) { SaveSystem::SetHighScore(score, batch); }

void LevelManager::AddPearls(int value) {
    pearlsCollected += value;
    if (GameplayScreen* hud = GameplayScreen::Live()) hud->AddPearls(value);
}

}  // namespace tt
