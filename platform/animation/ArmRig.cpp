/*
 * Bends each arm toward its target with a two-bone solve and remembers the rotations it found and
 * the ones it left. Comparing the bones with what was left tells the next Evaluate, or Restore,
 * whether an animation has written them since.
 */
#include "platform/animation/ArmRig.h"

#include <algorithm>

#include "platform/animation/TwoBoneIK.h"
#include "platform/core/GameObject.h"

namespace tt {

void ArmChain::Reflect(Fields<ArmChain>& f) {
    f.Field("shoulder", &ArmChain::shoulder)
        .Field("elbow", &ArmChain::elbow)
        .Field("hand", &ArmChain::hand)
        .Field("target", &ArmChain::target)
        .Field("hint", &ArmChain::hint);
}

void ArmRig::Reflect(Fields<ArmRig>& f) { f.Field("weight", &ArmRig::weight).Field("arms", &ArmRig::arms); }

void ArmRig::Evaluate() {
    // Entries match arms by index; new ones start with nothing held.
    memory_.resize(arms.size());
    float w = std::clamp(weight, 0.0f, 1.0f);
    for (size_t i = 0; i < arms.size(); ++i) {
        ArmChain& arm = arms[i];
        GameObject* shoulder = arm.shoulder.Get();
        GameObject* elbow = arm.elbow.Get();
        GameObject* hand = arm.hand.Get();
        if (!shoulder || !elbow || !hand) continue;
        ArmMemory& m = memory_[i];
        // A bone still holding the rig's own write has not been animated since: reach from
        // the pose found under it. Otherwise an animation wrote it: reach from that.
        if (!(m.holding && shoulder->localRotation() == m.shoulderWritten)) m.shoulderInput = shoulder->localRotation();
        if (!(m.holding && elbow->localRotation() == m.elbowWritten)) m.elbowInput = elbow->localRotation();
        // Put back before solving, so reaches do not pile up frame after frame, and an arm with
        // zero weight or no target is left in its animated pose.
        shoulder->SetLocalRotation(m.shoulderInput);
        elbow->SetLocalRotation(m.elbowInput);
        m.holding = false;
        GameObject* target = arm.target.Get();
        if (w <= 0.0f || !target) continue;
        glm::vec3 hintPosition = arm.hint ? arm.hint->position() : glm::vec3(0.0f);
        TwoBoneSolution solution =
            SolveTwoBoneIK(*shoulder, *elbow, *hand, target->position(), arm.hint ? &hintPosition : nullptr);
        ApplyTwoBoneIK(*shoulder, *elbow, solution, w);
        // Read back from the bones after blending, so the exact comparison next time is against
        // what they really store.
        m.shoulderWritten = shoulder->localRotation();
        m.elbowWritten = elbow->localRotation();
        m.holding = true;
    }
}

void ArmRig::Restore() {
    for (size_t i = 0; i < memory_.size() && i < arms.size(); ++i) {
        ArmMemory& m = memory_[i];
        GameObject* shoulder = arms[i].shoulder.Get();
        GameObject* elbow = arms[i].elbow.Get();
        if (!m.holding || !shoulder || !elbow) continue;
        // Each bone is checked by itself, since a clip may write the shoulder and not the elbow.
        if (shoulder->localRotation() == m.shoulderWritten) shoulder->SetLocalRotation(m.shoulderInput);
        if (elbow->localRotation() == m.elbowWritten) elbow->SetLocalRotation(m.elbowInput);
        m.holding = false;
    }
}

}  // namespace tt
