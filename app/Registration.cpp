// The one list of every layer's registrations, called once at start-up.
#include "app/App.h"
#include "game/RegisterGame.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/path/RegisterPath.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/content/Template.h"
#include "platform/input/RegisterInput.h"
#include "platform/render/RegisterRender.h"
#include "platform/tween/RegisterTween.h"
#include "platform/ui/RegisterUi.h"

namespace tt {

// Runs each layer's registration in a fixed order, with the template loader first and the game's
// own types last, and does nothing on later calls.
void RegisterEverything() {
    static bool done = false;
    if (done) return;
    // Set before the list runs, so a call made from within a registration would return at once.
    done = true;
    RegisterTemplateLoader();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterPathTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterTweenTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterGameTypes();
}

}  // namespace tt
