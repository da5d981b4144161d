// PhysicsWorld: the scene's collision pass, a SceneService made on first use by the first
// enabled collider. Each physics step (after every component's physics-step moment) it moves
// the colliders that moved with their objects, finds which shapes touch (a Bullet collision
// world with a broadphase; nothing is simulated, the game moves everything itself), and raises
// on the components of both objects, in this order:
//   contact end   for solid pairs that stopped touching (or lost a side: disabled, deactivated,
//                 destroyed; the destroyed side's object and collider are then null; a side
//                 asked to be destroyed ends at the next step, not at the end of the frame),
//   trigger entry once when a pair with a trigger starts to overlap; contact begin for solid pairs,
//   contact stay  every step for solid pairs still touching.
// Then it steps the cloths. A collider whose object did not move is not synced again and its
// pairs with other resting colliders are not retested, so thousands of static colliders cost
// one look at each object's world matrix per step. Colliders join and leave through their
// enable and disable moments; the change takes effect at the next step, never mid-pass.
// A contact names the object that carries the collider (put tags on that object).
// Depends on: core, Collider, Cloth (stepping only); Bullet behind its Impl.
#pragma once
#include <memory>

#include "platform/core/Scene.h"

namespace tt {

class Collider;
class Cloth;

class PhysicsWorld : public SceneService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(Scene& scene, float fixedDt) override;

    // Whether the two colliders touched (or overlapped, for a trigger) at the last step.
    bool AreTouching(const Collider& a, const Collider& b) const;
    size_t TouchingPairCount() const;   // pairs touching at the last step
    size_t ColliderCount() const;       // colliders taking part at the last step

private:
    friend class Collider;
    friend class Cloth;
    // A collider's moments report here; the changes take effect at the next step.
    void Enable(Collider* collider);
    void Disable(Collider* collider);
    void Forget(Collider* collider);
    void Add(Cloth* cloth);

    struct Impl;
    std::unique_ptr<Impl> impl_;  // the Bullet world and the mirrored colliders
};

}  // namespace tt
