#include "obstacles/ObstacleWithHealth.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "game/LevelManager.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

namespace {
// The shortest decimal text that reads back as `value` (100 gives "100", 19.5 gives "19.5").
std::string Decimal(float value) {
    char text[32];
#ifdef __EMSCRIPTEN__
    // This libc++ has no float to_chars: the fewest significant digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#else
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#endif
}
}  // namespace

void ObstacleWithHealth::Reflect(Fields<ObstacleWithHealth>& f) {
    f.Field("health", &ObstacleWithHealth::health)
        .Field("healthLabel", &ObstacleWithHealth::healthLabel)
        .Field("fishNet", &ObstacleWithHealth::fishNet)
        .Field("materials", &ObstacleWithHealth::materials)
        .Field("currentColor", &ObstacleWithHealth::currentColor)
        .Field("tempH", &ObstacleWithHealth::tempH)
        .Field("healthStage", &ObstacleWithHealth::healthStage);
}

void ObstacleWithHealth::Start() {
    if (!healthLabel) Log::Error("ObstacleWithHealth: no healthLabel on " + gameObject()->Path());
    ShowHealth(Decimal(health));
    if (Cloth* net = fishNet.Get()) {
        // The net collides with the mermaid's body and nothing else.
        MermaidController* mermaid = MermaidController::Instance.Get();
        CapsuleCollider* body = mermaid ? mermaid->GetComponent<CapsuleCollider>() : nullptr;
        if (body)
            net->capsuleColliders = {Handle<CapsuleCollider>(body)};
        else
            Log::Warning("ObstacleWithHealth: no mermaid body for the net of " + gameObject()->Path());
    }
    PreColorChange();
}

void ObstacleWithHealth::Update() {
    ShowHealth(std::to_string(static_cast<int>(health)));
    PreColorChange();
}

void ObstacleWithHealth::ShowHealth(const std::string& text) {
    if (WorldLabel* label = healthLabel.Get()) label->text = text;
}

void ObstacleWithHealth::ReduceHealth(float value) {
    if (health > 0.0f) {
        health -= value;
        tempH += value;
        if (tempH >= 1.0f) {
            // One impact report per call, whatever the excess; the rest is carried on.
            tempH -= 1.0f;
            if (Run* run = LevelManager::CurrentRun()) run->WearObstacle(gameObject());
        }
    }
    if (health < 0.0f) health = 0.0f;
}

void ObstacleWithHealth::DestroyMe() {
    if (_isDestroyed) return;
    _isDestroyed = true;
    if (Run* run = LevelManager::CurrentRun()) run->SmashObstacle(gameObject());
    scene().Destroy(gameObject());
}

void ObstacleWithHealth::EnableCloth() {
    if (Cloth* net = fishNet.Get()) net->SetEnabled(true);
}

// Stages only go down, and each stage's material is assigned once.
void ObstacleWithHealth::PreColorChange() {
    if (health < 6.0f && healthStage > 0) {
        healthStage = 0;
        ChangeColor(2);
    } else if (health < 20.0f && healthStage > 1) {
        healthStage = 1;
        ChangeColor(1);
    } else if (health >= 20.0f && healthStage > 2) {
        healthStage = 2;
        ChangeColor(0);
    }
}

// Every child but the first takes the stage material itself, shared with every obstacle that
// uses the same file.
void ObstacleWithHealth::ChangeColor(int index) {
    if (index >= static_cast<int>(materials.size()) || !materials[static_cast<size_t>(index)]) {
        Log::Error("ObstacleWithHealth: no stage material " + std::to_string(index) + " on " + gameObject()->Path());
        return;
    }
    GameObject* self = gameObject();
    for (size_t i = 1; i < self->childCount(); ++i)
        if (MeshRenderer* renderer = self->GetChild(i)->GetComponent<MeshRenderer>())
            renderer->SetSharedMaterial(0, materials[static_cast<size_t>(index)]);
}

}  // namespace tt
