/*
 * Ties four component classes to the name strings content knows them by, and the clip asset type
 * to its loading function, in a single call that keeps no state of its own.
 */
#include "platform/animation/RegisterAnimation.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ArmRig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"

namespace tt {

void RegisterAnimationTypes() {
    ComponentTypes::Register<AnimationPlayer>("AnimationPlayer");
    ComponentTypes::Register<ArmRig>("ArmRig");
    ComponentTypes::Register<RigBuilder>("RigBuilder");
    ComponentTypes::Register<TailChainAnimator>("TailChainAnimator");
    Assets::RegisterLoader<AnimationClip>(LoadAnimationClip);
}

}  // namespace tt
