// RigBuilder: the on/off switch of rig evaluation on a model. While the component is enabled
// the animation service evaluates its rigs every frame after the animation players; disabled,
// no rig of it moves and the arms go back to their animated pose:
//   rigBuilder->SetEnabled(true);
// Its rigs are the authored list, or, when that is empty, every ArmRig on its object and below.
// Depends on: core, content (Reflect), ArmRig.
#pragma once
#include <vector>

#include "platform/animation/ArmRig.h"

namespace tt {

class RigBuilder : public Component {
public:
    std::vector<Handle<ArmRig>> rigs; // the rigs it drives; empty: every ArmRig below it

    static void Reflect(Fields<RigBuilder>& f);

    // Evaluates every enabled rig. The animation service calls it.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;

private:
    void FindRigs();
    bool searched_ = false; // the empty list has been filled from the hierarchy
};

}  // namespace tt
