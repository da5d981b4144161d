// NewSkinUnlockedScene: the component of the prize scene, which the win screen opens once a shell
// level has been won and its prize recorded. A tail pattern prize is shown on the mermaid's model
// under a slowly turning shine, with a take control (select it) and a decline control; either
// opens the gift shell screen, whose continue returns to the game scene. Any other level goes
// straight to the gift shell screen with the model hidden. The controls act once: the first
// press hides them, so one press makes one shell screen and the take control is only reachable
// while a pattern is revealed.
// Depends on: core, content; SaveSystem, PrizesManager, CharacterManager, CharacterModel,
// AudioManager.
#pragma once
#include <optional>

#include "customisation/Pattern.h"
#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "progress/Prize.h"

namespace tt {

class NewSkinUnlockedScene : public Component {
public:
    Pattern pattern;                // the prize pattern shown; set on the first frame
    std::optional<Prize> p;         // the prize of the level just won, or nothing
    AssetRef<Template> shellScreen; // the gift shell screen, created as a child of this object
    Handle<GameObject> shiningImg;  // the shine behind the model
    Handle<GameObject> revealControls; // the take and decline controls: hidden once one is pressed or when nothing is revealed

    // Button operations.
    void TakeIt();
    void NoThanks();

    void Start() override;
    void Update() override;
    static void Reflect(Fields<NewSkinUnlockedScene>& f) {
        f.Field("pattern", &NewSkinUnlockedScene::pattern).Field("shellScreen", &NewSkinUnlockedScene::shellScreen)
            .Field("shiningImg", &NewSkinUnlockedScene::shiningImg)
            .Field("revealControls", &NewSkinUnlockedScene::revealControls);
    }

private:
    // Creates the one shell screen and retires the reveal's controls.
    void OpenShellScreen();
    bool _revealed = false;     // a pattern prize is on show, so taking it is possible
    bool _shellOpened = false;  // the shell screen exists: the controls have done their work
};

}  // namespace tt
