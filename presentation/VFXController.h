// VFXController: the game scene's one entry point for in-run feedback. Each pickup, hit and
// destruction plays its sound through the audio manager, asks the game manager for its haptic
// and, where the event has a visual, spawns a particle effect from a template at the place of
// the event. The effects remove themselves (their particle systems destroy their objects when
// done); the controller keeps no reference to them. It also owns the global haptics switch.
//   if (VFXController* vfx = VFXController::Instance.Get()) vfx->PearlPickup(pearl);
// Hazard hits and obstacles with health do not call it: it hears them from the run.
// Depends on: core, content, render (particles), services (haptics); the run's events;
// GameManager and AudioManager by Instance, ObstacleWithHealth for the colour of a destroyed
// obstacle.
#pragma once
#include "game/LevelManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"

namespace tt {

class VFXController : public Component {
public:
    static inline Handle<VFXController> Instance;  // the controller created last

    AssetRef<Template> pearlPickupFX;        // burst where a pearl was taken
    AssetRef<Template> hoopPickupFX;         // ring burst in the plane of a hoop
    AssetRef<Template> fishNetDestroyedFX;   // shreds of a destroyed obstacle; its root carries a particle system, tinted with the obstacle's colour

    // `t` is the object that was touched.
    void TailPickup(GameObject* t);
    void PearlPickup(GameObject* t);
    void HoopPickup(GameObject* t);
    void ObstacleWithHealthImpact(GameObject* t);
    void ObstacleHit();
    void ObstacleWithHealthDestroyed(GameObject* t);
    // Switches the haptics service on or off; the haptic requests go on either way.
    static void EnableVibration(bool isActive = true);

    void Awake() override;
    // Listens to the run for what the mermaid and obstacles report: a hazard hit, a net worn
    // down, a net broken.
    void Start() override;
    static void Reflect(Fields<VFXController>& f) {
        f.Field("pearlPickupFX", &VFXController::pearlPickupFX).Field("hoopPickupFX", &VFXController::hoopPickupFX)
            .Field("fishNetDestroyedFX", &VFXController::fishNetDestroyedFX);
    }

private:
    RunListener run_;  // its subscriptions on the run's events
};

}  // namespace tt
