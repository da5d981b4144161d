/*
 * Turns the depth the mermaid's tail hangs to into the run's reward multiplier. Start hides the
 * steps and sets the lights swinging, Activate records the steps' materials and writes their
 * rewards, and LateUpdate calls Measure, which shows the steps and compares their heights with the
 * tail's. Either isActive or the run's Measuring phase is enough for measuring to go on. Activate
 * must fill originMaterials before Measure highlights a step, or the step left behind cannot get
 * its own look back.
 */
#include "mermaid/EndingSceneController.h"

#include <string>

#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldLabel.h"

namespace tt {

namespace {
// One endless to-and-fro swing of a light's world rotation about z.
void Swing(const Handle<GameObject>& light, float fromZ, float toZ, float seconds) {
    if (GameObject* o = light.Get())
        Tween::Rotate(o, glm::vec3(0.0f, 0.0f, toZ), seconds)
            .From(glm::vec3(0.0f, 0.0f, fromZ))
            .SetLoops(-1, LoopType::Yoyo);
}

// The world height the tail hangs down to: the parent of the tail's end bone.
bool TailHeight(float& height) {
    // Each link of this chain may be missing, so it is tested before the next is used. On failure
    // height stays untouched and the caller must not use it.
    MermaidController* mermaid = MermaidController::Instance.Get();
    TailChainAnimator* tail = mermaid ? mermaid->tailAnimator.Get() : nullptr;
    GameObject* end = tail ? tail->EndBone() : nullptr;
    GameObject* hangsFrom = end ? end->parent() : nullptr;
    if (!hangsFrom) return false;
    height = hangsFrom->position().y;
    return true;
}
}  // namespace

void EndingSceneController::Reflect(Fields<EndingSceneController>& f) {
    f.Field("finishSteps", &EndingSceneController::finishSteps)
        .Field("sittingPoint", &EndingSceneController::sittingPoint)
        .Field("finishLight1", &EndingSceneController::finishLight1)
        .Field("finishLight2", &EndingSceneController::finishLight2)
        .Field("finishLight3", &EndingSceneController::finishLight3)
        .Field("activeStepMaterial", &EndingSceneController::activeStepMaterial)
        // Measurement state, shown in state dumps.
        .Field("isActive", &EndingSceneController::isActive)
        .Field("rewardMultiplier", &EndingSceneController::rewardMultiplier);
}

void EndingSceneController::Awake() { RegisterIfNone(Instance, this); }

void EndingSceneController::Start() {
    if (GameObject* steps = finishSteps.Get()) steps->SetActive(false);
    // Lights 1 and 2 start at opposite ends and cover 90 degrees in the same 5 seconds, so they
    // mirror each other; light 3 covers 100 degrees in 6 seconds and drifts out of step with them.
    Swing(finishLight1, -45.0f, 45.0f, 5.0f);
    Swing(finishLight2, 45.0f, -45.0f, 5.0f);
    Swing(finishLight3, -50.0f, 50.0f, 6.0f);
}

void EndingSceneController::Activate() {
    isActive = true;
    GameObject* steps = finishSteps.Get();
    if (!steps) {
        Log::Error("EndingSceneController: finishSteps is not set on " + gameObject()->Path());
        return;
    }
    // One slot per step, null at first, keeps each index matched to its step even when a renderer
    // is missing; Measure skips null slots.
    originMaterials.assign(steps->childCount(), nullptr);
    LevelManager* manager = LevelManager::Instance.Get();
    const Level* level = manager ? manager->currentLevel : nullptr;
    if (!level) Log::Error("EndingSceneController: no level is being played, the steps stay unlabelled");

    for (size_t k = 0; k < steps->childCount(); ++k) {
        GameObject* step = steps->GetChild(k);
        if (MeshRenderer* renderer = step->GetComponent<MeshRenderer>())
            originMaterials[k] = renderer->material(0);
        else
            Log::Error("EndingSceneController: finish step " + step->Path() + " has no MeshRenderer");
        // Measure never picks step 0, so it needs no label. A non-null level also proves manager
        // non-null, which the reward below relies on.
        if (k == 0 || !level) continue;
        // With a winReward of 50 and 10 paid pearls, step 3 shows 50 + 10 * 3 * 2 = 110.
        if (WorldLabel* label = step->GetComponentInChildren<WorldLabel>(true))
            label->text = std::to_string(level->winReward + manager->run().paidPearls() * static_cast<int>(k) * 2);
        else
            Log::Error("EndingSceneController: finish step " + step->Path() + " has no WorldLabel");
    }
}

void EndingSceneController::TurnOffLights() {
    for (const Handle<GameObject>* light : {&finishLight1, &finishLight2, &finishLight3})
        if (GameObject* o = light->Get()) o->SetActive(false);
}

void EndingSceneController::LateUpdate() {
    Run* run = LevelManager::CurrentRun();
    if (isActive || (run && run->phase() == RunPhase::Measuring)) Measure();
}

// Step k is reached once the tail hangs strictly below the midpoint between step k-1 and step
// k. Only the lowest reached step is highlighted, and the multiplier never goes back up the
// staircase; several midpoints passed in one frame are all taken in that frame.
void EndingSceneController::Measure() {
    GameObject* steps = finishSteps.Get();
    if (!steps) return;
    steps->SetActive(true);
    float tailHeight = 0.0f;
    if (!TailHeight(tailHeight)) return;

    float previousHeight = 0.0f;
    for (size_t k = 0; k < steps->childCount(); ++k) {
        GameObject* step = steps->GetChild(k);
        const float stepHeight = step->position().y;
        const int index = static_cast<int>(k);
        // With steps at heights 0, -2 and -4 and the tail at -3.5, the midpoints -1 and -3 are
        // both passed: step 1 is taken, then step 2, and the multiplier ends at 2. The test is >=
        // because the multiplier starts at 1 and step 1 must still qualify; the current step
        // passes again on later frames and gets the same values.
        if (k > 0 && tailHeight < (previousHeight + stepHeight) / 2.0f && index >= rewardMultiplier) {
            MeshRenderer* above = steps->GetChild(k - 1)->GetComponent<MeshRenderer>();
            if (above && k - 1 < originMaterials.size() && originMaterials[k - 1])
                above->SetSharedMaterial(0, originMaterials[k - 1]);
            if (MeshRenderer* reached = step->GetComponent<MeshRenderer>(); reached && activeStepMaterial)
                reached->SetSharedMaterial(0, activeStepMaterial);
            rewardMultiplier = index;
            if (Run* run = LevelManager::CurrentRun()) run->SetMultiplier(index);
        }
        previousHeight = stepHeight;
    }
}

}  // namespace tt
