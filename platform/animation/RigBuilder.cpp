/*
 * Settles on a list of arm rigs once, then evaluates those that are active each time the animation
 * service calls in. Enabling joins that service; disabling leaves it and restores the rigs.
 */
#include "platform/animation/RigBuilder.h"

#include "platform/animation/AnimationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace tt {

void RigBuilder::Reflect(Fields<RigBuilder>& f) { f.Field("rigs", &RigBuilder::rigs); }

void RigBuilder::FindRigs() {
    if (searched_) return;
    // Set before the list is checked, so rigs added below the object later are not picked up.
    searched_ = true;
    if (!rigs.empty()) return;
    for (ArmRig* rig : gameObject()->GetComponentsInChildren<ArmRig>(true)) rigs.emplace_back(rig);
}

void RigBuilder::Evaluate() {
    FindRigs();
    for (auto& rig : rigs)
        if (rig && rig->isActiveAndEnabled()) rig->Evaluate();
}

void RigBuilder::OnEnable() { scene().Service<AnimationService>().Add(this); }

void RigBuilder::OnDisable() {
    if (auto* service = scene().FindService<AnimationService>()) service->Remove(this);
    for (auto& rig : rigs)
        if (rig) rig->Restore();
}

}  // namespace tt
