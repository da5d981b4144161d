// ArmRig: arms that reach for targets. Each arm is a two-bone chain (shoulder, elbow, hand
// parts) with a target object and an optional hint the elbow bends toward. The weight blends
// every arm from its animated pose (0) to reaching its target (1):
//   armsRig->weight = 1.0f;
// A rig moves only while a RigBuilder evaluates it (after the animation players, so the
// animated pose is its starting point). When no clip writes the arm bones, the rig puts back
// the pose it found before reaching, so the weight always blends from the animated pose and a
// rig that stops leaves the arms as the animation has them.
// Depends on: core, content (Reflect), TwoBoneIK.
#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

// One arm of the rig.
struct ArmChain {
    Handle<GameObject> shoulder; // upper bone: turns at the shoulder
    Handle<GameObject> elbow;    // middle bone: a descendant of the shoulder
    Handle<GameObject> hand;     // end of the chain: the point that reaches the target
    Handle<GameObject> target;   // where the hand goes
    Handle<GameObject> hint;     // optional: the elbow points toward it

    static void Reflect(Fields<ArmChain>& f);
};

class ArmRig : public Component {
public:
    float weight = 0.0f;          // 0: the animated pose; 1: hands on their targets
    std::vector<ArmChain> arms;   // the arms it drives

    static void Reflect(Fields<ArmRig>& f);

    // Reaches by the current weight. The rig builder calls it.
    void Evaluate();
    // Puts back the animated pose the rig last reached from (when nothing has written the bones
    // since). The rig builder calls it when it is switched off.
    void Restore();

    void OnDisable() override { Restore(); }

private:
    // What the rig found and left on one arm's bones, to tell its own writes from an animation's.
    struct ArmMemory {
        glm::quat shoulderInput{1, 0, 0, 0}, elbowInput{1, 0, 0, 0};     // the local pose it reached from
        glm::quat shoulderWritten{1, 0, 0, 0}, elbowWritten{1, 0, 0, 0}; // the local pose it left
        bool holding = false;                                            // the bones carry its write
    };
    std::vector<ArmMemory> memory_; // by arm
};

}  // namespace tt
