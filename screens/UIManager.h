// UIManager: decides which screen is on show. It holds the six screen templates and the live
// instance of each; changing screen destroys the live screens and creates a fresh instance of
// the wanted template under its own object (the screens' common canvas), so every screen starts
// from its template and runs its own set-up on its first frame. It switches the touch-input rig
// on for the screens on which the player steers and reloads the scene for a new run. The run's
// phases choose the screen: swimming shows the HUD, the finish camera's turn the finish step
// screen, the result the win or fail screen.
//   if (UIManager* ui = UIManager::Instance.Get()) ui->LoadHomeScreen();
// Depends on: core, content; the run of LevelManager; GameplayScreen.
#pragma once
#include "platform/content/Assets.h"
#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "game/LevelManager.h"
#include "platform/core/Component.h"

namespace tt {

class GameplayScreen;

class UIManager : public Component {
public:
    static inline Handle<UIManager> Instance;  // the screen manager created last

    // The screen templates, under the content keys named after the screens they hold.
    AssetRef<Template> homeScreenTemplate;          // home screen, carries HomeScreen
    AssetRef<Template> gameplayScreenTemplate;      // in-run HUD, carries GameplayScreen
    AssetRef<Template> finishStepScreenTemplate;    // tap prompt before the tail measurement
    AssetRef<Template> levelCompleteScreenTemplate; // win screen
    AssetRef<Template> levelFailScreenTemplate;     // fail screen, carries FailScreen
    AssetRef<Template> shellRewardScreenTemplate;   // gift shell screen
    Handle<GameObject> _homeScreen;          // live instance of HomeScreen
    Handle<GameObject> _gameplayScreen;      // live instance of GameplayScreen
    Handle<GameObject> _finishStepScreen;    // live instance of FinishStepScreen
    Handle<GameObject> _levelCompleteScreen; // live instance of LevelCompleteScreen
    Handle<GameObject> _levelFailScreen;     // live instance of LevelFailScreen
    Handle<GameObject> _shellRewardScreen;   // live instance of ShellRewardScreen; outlives ClearScreen
    Handle<GameObject> InputRig;             // the touch-input rig: active on the screens where she steers

    void LoadHomeScreen();
    void LoadGameplayScreen();
    void LoadLevelFinishStep();
    void LoadWinScreen();
    void LoadLoseScreen();
    void LoadShellRewardScreen();
    // Destroys the live home, gameplay, finish step, win and fail screens (at the end of the
    // frame); a gift shell screen stays.
    void ClearScreen();
    void ReloadScene();
    // Forwarded to the live HUD; nothing happens while none is live.
    void UpdateLevelProgress(float progress);
    // Changes the run's rush meter (an operation content may call).
    void UpdateRushProgress(float progress);

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<UIManager>& f);

private:
    // The three steps every load takes: the rig, ClearScreen, a fresh instance in `live`.
    void Load(const AssetRef<Template>& screen, const char* name, Handle<GameObject>& live, bool rigActive);
    GameplayScreen* LiveHud() const;

    RunListener run_;  // the screens follow the run's phases
};

}  // namespace tt
