/*
 * Holds the enabled animation components as plain pointers it does not own and evaluates them in a
 * fixed order, since each kind starts from the pose the previous one wrote.
 */
#include "platform/animation/AnimationService.h"

#include <algorithm>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/TailChainAnimator.h"

namespace tt {
namespace {
// Adding twice has no effect, so a component is not evaluated, and its time not advanced, twice
// per frame.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void RemoveFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void AnimationService::Add(AnimationPlayer* player) { AddOnce(players_, player); }
void AnimationService::Remove(AnimationPlayer* player) { RemoveFrom(players_, player); }
void AnimationService::Add(RigBuilder* builder) { AddOnce(rigBuilders_, builder); }
void AnimationService::Remove(RigBuilder* builder) { RemoveFrom(rigBuilders_, builder); }
void AnimationService::Add(TailChainAnimator* tail) { AddOnce(tails_, tail); }
void AnimationService::Remove(TailChainAnimator* tail) { RemoveFrom(tails_, tail); }

// The flag is read on each call, here and in OnAnimate, so a tail chain can switch between the two
// while enabled and is never driven by both at once.
void AnimationService::OnPhysicsStep(Scene&, float fixedDt) {
    for (TailChainAnimator* tail : tails_)
        if (tail->animatePhysics) tail->Evaluate(fixedDt);
}

void AnimationService::OnAnimate(Scene&, float dt) {
    for (AnimationPlayer* player : players_) player->Evaluate(dt);
    for (RigBuilder* builder : rigBuilders_) builder->Evaluate();
    for (TailChainAnimator* tail : tails_)
        if (!tail->animatePhysics) tail->Evaluate(dt);
}

}  // namespace tt
