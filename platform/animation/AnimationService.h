// AnimationService: the scene service that evaluates the animation layer at its place in the
// frame. Per frame, after tweens and before the after-all-updates moments: animation players
// first (they write the animated pose), then rig builders (arms reach from the animated pose),
// then tail chains (they follow the animated body). Tail chains that animate in step with
// physics are evaluated in each physics step instead. Components add themselves while enabled.
// Depends on: core.
#pragma once
#include <vector>

#include "platform/core/Scene.h"

namespace tt {

class AnimationPlayer;
class RigBuilder;
class TailChainAnimator;

class AnimationService : public SceneService {
public:
    void Add(AnimationPlayer* player);
    void Remove(AnimationPlayer* player);
    void Add(RigBuilder* builder);
    void Remove(RigBuilder* builder);
    void Add(TailChainAnimator* tail);
    void Remove(TailChainAnimator* tail);

    void OnPhysicsStep(Scene& scene, float fixedDt) override;
    void OnAnimate(Scene& scene, float dt) override;

private:
    std::vector<AnimationPlayer*> players_;  // enabled players, in the order they were enabled
    std::vector<RigBuilder*> rigBuilders_;   // enabled rig builders
    std::vector<TailChainAnimator*> tails_;  // enabled tail chains
};

}  // namespace tt
