#include "presentation/VFXController.h"

#include "game/GameManager.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/core/Euler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Haptics.h"
#include "presentation/AudioManager.h"

namespace tt {
namespace {
void Haptic(GameActionType action) {
    if (GameManager* gm = GameManager::Instance.Get()) gm->Haptic(action);
}

// The rotation authored on the template's root (Euler degrees), identity when it has none.
glm::quat TemplateRotation(const Template& fx) {
    auto it = fx.object.find("rotation");
    if (it == fx.object.end() || !it->is_array() || it->size() != 3) return glm::quat(1, 0, 0, 0);
    return QuatFromEuler({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()});
}

// The effect as a new top-level object, built at its final placement: its particles burst as
// soon as it exists. Logs when the template is missing.
GameObject* Spawn(const AssetRef<Template>& fx, const char* field, const glm::vec3& position,
                  const glm::quat* rotation = nullptr) {
    if (!fx) {
        Log::Error(std::string("VFXController: ") + field + " is not set");
        return nullptr;
    }
    return Instantiate(*fx, position, rotation ? *rotation : TemplateRotation(*fx));
}
}  // namespace

void VFXController::Awake() { RegisterLatest(Instance, this); }

void VFXController::Start() {
    Handle<VFXController> self(this);
    run_.On(&Run::HazardHit, [self] {
        if (VFXController* vfx = self.Get()) vfx->ObstacleHit();
    });
    run_.On(&Run::ObstacleWorn, [self](GameObject* obstacle) {
        if (VFXController* vfx = self.Get()) vfx->ObstacleWithHealthImpact(obstacle);
    });
    run_.On(&Run::ObstacleSmashed, [self](GameObject* obstacle) {
        if (VFXController* vfx = self.Get()) vfx->ObstacleWithHealthDestroyed(obstacle);
    });
}

void VFXController::EnableVibration(bool isActive) { Haptics::SetEnabled(isActive); }

void VFXController::TailPickup(GameObject*) {
    AudioManager::TailPickup();
    Haptic(GameActionType::TailPickup);
}

// The pearl effect keeps the template's own rotation whatever the pearl's.
void VFXController::PearlPickup(GameObject* t) {
    AudioManager::CoinPickup();
    Haptic(GameActionType::PearlPickup);
    if (t) Spawn(pearlPickupFX, "pearlPickupFX", t->position());
}

// The hoop effect lies in the hoop's plane.
void VFXController::HoopPickup(GameObject* t) {
    AudioManager::BoostPickup();
    Haptic(GameActionType::RushProgress);
    if (t) {
        glm::quat rotation = t->rotation();
        Spawn(hoopPickupFX, "hoopPickupFX", t->position(), &rotation);
    }
}

void VFXController::ObstacleWithHealthImpact(GameObject*) { Haptic(GameActionType::ObstacleHealthReduced); }

void VFXController::ObstacleHit() { Haptic(GameActionType::ObstacleDestroyed); }

void VFXController::ObstacleWithHealthDestroyed(GameObject* t) {
    AudioManager::TargetDestroyed();
    Haptic(GameActionType::ObstacleDestroyed);
    if (!t) return;
    GameObject* fx = Spawn(fishNetDestroyedFX, "fishNetDestroyedFX", t->position());
    if (!fx) return;
    // The shreds take the obstacle's colour as it was when it broke. The burst left as the effect
    // was made, in the template's colour, so it is thrown again in the new one.
    ParticleSystem* particles = fx->GetComponent<ParticleSystem>();
    ObstacleWithHealth* obstacle = t->GetComponent<ObstacleWithHealth>();
    if (!particles || !obstacle) {
        Log::Error("VFXController: a destroyed obstacle needs its ObstacleWithHealth and an effect with a particle system");
        return;
    }
    particles->startColor = obstacle->currentColor;
    particles->Stop(true);
    particles->Play();
}

}  // namespace tt
