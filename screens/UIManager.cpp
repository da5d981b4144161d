/*
 * Turns run events into screens. Start subscribes to the run's phase changes and to the camera
 * turn, and each event ends in one of the Load functions, which share one private routine. That
 * routine sets the touch rig, clears what is on show and creates the new screen under this object.
 * The live handles are the only record of what is on show, so ClearScreen and LiveHud work from
 * them.
 */
#include "screens/UIManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "screens/GameplayScreen.h"

namespace tt {

void UIManager::Reflect(Fields<UIManager>& f) {
    f.Field("HomeScreen", &UIManager::homeScreenTemplate).Field("GameplayScreen", &UIManager::gameplayScreenTemplate)
        .Field("FinishStepScreen", &UIManager::finishStepScreenTemplate)
        .Field("LevelCompleteScreen", &UIManager::levelCompleteScreenTemplate)
        .Field("LevelFailScreen", &UIManager::levelFailScreenTemplate)
        .Field("ShellRewardScreen", &UIManager::shellRewardScreenTemplate)
        .Field("_homeScreen", &UIManager::_homeScreen).Field("_gameplayScreen", &UIManager::_gameplayScreen)
        .Field("_finishStepScreen", &UIManager::_finishStepScreen)
        .Field("_levelCompleteScreen", &UIManager::_levelCompleteScreen)
        .Field("_levelFailScreen", &UIManager::_levelFailScreen)
        .Field("_shellRewardScreen", &UIManager::_shellRewardScreen).Field("InputRig", &UIManager::InputRig);
}

void UIManager::Awake() { RegisterLatest(Instance, this); }

// The game scene always opens on the home screen with the touch-input rig on.
void UIManager::Start() {
    if (GameObject* rig = InputRig.Get()) rig->SetActive(true);
    // A home screen already set in _homeScreen is kept; loading another would destroy it and
    // create a second one.
    if (!_homeScreen) LoadHomeScreen();
    Handle<UIManager> self(this);
    run_.On(&Run::PhaseChanged, [self](RunPhase now, RunPhase) {
        // The callback holds a handle and not a bare pointer, so it can tell when this manager is
        // gone. The comparison with Instance also silences an older manager once a newer one has
        // registered, so that one phase change does not load two screens.
        if (!self || Instance.Get() != self.Get()) return;
        switch (now) {
        case RunPhase::Swimming: self->LoadGameplayScreen(); break;
        case RunPhase::Won: self->LoadWinScreen(); break;
        case RunPhase::Failed: self->LoadLoseScreen(); break;
        default: break;
        }
    });
    run_.On(&Run::CameraTurned, [self] {
        if (self && Instance.Get() == self.Get()) self->LoadLevelFinishStep();
    });
}

// `live` refers to one of the handle members, and ClearScreen empties most of those, so clearing
// has to come before the new instance is stored; the other way round the fresh screen would be
// destroyed at once. With a missing template the old screens are already gone by then, and the
// error is logged with nothing new on show.
void UIManager::Load(const AssetRef<Template>& screen, const char* name, Handle<GameObject>& live, bool rigActive) {
    if (GameObject* rig = InputRig.Get())
        rig->SetActive(rigActive);
    else
        Log::Error("UIManager: InputRig is not set");
    ClearScreen();
    if (!screen) {
        Log::Error(std::string("UIManager: the ") + name + " template is not set");
        return;
    }
    live = Instantiate(*screen, gameObject());
}

void UIManager::LoadHomeScreen() { Load(homeScreenTemplate, "HomeScreen", _homeScreen, true); }
void UIManager::LoadGameplayScreen() { Load(gameplayScreenTemplate, "GameplayScreen", _gameplayScreen, true); }
void UIManager::LoadLevelFinishStep() { Load(finishStepScreenTemplate, "FinishStepScreen", _finishStepScreen, false); }
void UIManager::LoadWinScreen() { Load(levelCompleteScreenTemplate, "LevelCompleteScreen", _levelCompleteScreen, false); }
void UIManager::LoadLoseScreen() { Load(levelFailScreenTemplate, "LevelFailScreen", _levelFailScreen, false); }
void UIManager::LoadShellRewardScreen() { Load(shellRewardScreenTemplate, "ShellRewardScreen", _shellRewardScreen, false); }

// The loop walks pointers to the members, so Reset empties the real handles and not copies. They
// are empty as soon as this returns, even though the objects last until the end of the frame.
void UIManager::ClearScreen() {
    for (Handle<GameObject>* live :
         {&_levelCompleteScreen, &_levelFailScreen, &_finishStepScreen, &_gameplayScreen, &_homeScreen}) {
        if (GameObject* screen = live->Get()) scene().Destroy(screen);
        live->Reset();
    }
}

// Loads the scene that is active now, which brings up a new manager whose Start opens the home
// screen again.
void UIManager::ReloadScene() {
    ClearScreen();
    Runtime::LoadScene(Runtime::ActiveBuildIndex());
}

// Null when no HUD is live or when the live object lacks the component; callers test for it.
GameplayScreen* UIManager::LiveHud() const {
    GameObject* hud = _gameplayScreen.Get();
    return hud ? hud->GetComponent<GameplayScreen>() : nullptr;
}

void UIManager::UpdateLevelProgress(float progress) {
    if (GameplayScreen* hud = LiveHud()) hud->UpdateProgress(progress, false);
}

// Goes to the run and not to the HUD, and does nothing without a current run.
void UIManager::UpdateRushProgress(float progress) {
    if (Run* run = LevelManager::CurrentRun()) run->ChangeRushMeter(progress);
}

}  // namespace tt
