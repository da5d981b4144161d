// RegisterAnimation: makes the animation layer's component kinds (AnimationPlayer, ArmRig,
// RigBuilder, TailChainAnimator) and its clip asset loader known to content. The app calls it
// once at start-up.
// Depends on: content (ComponentTypes, Assets).
#pragma once

namespace tt {

void RegisterAnimationTypes();

}  // namespace tt
