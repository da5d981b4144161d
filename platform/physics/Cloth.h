// Cloth: a rectangular net of particles hanging from its object, pinned along its top edge.
// In the object's local space the net spans x from -size.x/2 to size.x/2 and hangs from y = 0
// down to y = -size.y (in the z = 0 plane). The pinned edge follows the object; the rest drapes
// and swings under gravity and is pushed aside by the capsules in `capsuleColliders` (the
// mermaid's body). Switched with the component's enabled flag: when switched on it starts
// again from its rest shape. Simulated over Bullet soft bodies in the scene's physics steps.
// A net that has come to rest sleeps: it keeps its shape and costs nothing until a listed
// capsule comes within reach, its object moves or its settings change; then it simulates
// again until it is still once more with no capsule near.
//   net->capsuleColliders = {mermaid->GetComponent<CapsuleCollider>()};
//   net->SetEnabled(true);
// Depends on: core, content (Reflect), CapsuleCollider; Bullet behind its Impl.
#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/CapsuleCollider.h"

namespace tt {

class Cloth : public Component {
public:
    glm::vec2 size{2.0f, 2.0f};                  // width across, and drop below the pinned edge
    int columns = 10;                            // particles along the pinned edge (at least 2)
    int rows = 10;                               // particles from the pinned edge down (at least 2)
    float mass = 1.0f;                           // of the whole net
    float stiffness = 0.8f;                      // 0..1: how much the threads resist stretching
    float damping = 0.05f;                       // 0..1: how quickly swinging dies down
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};       // world acceleration the net falls with
    float thickness = 0.05f;                     // how close a capsule gets to the threads
    std::vector<Handle<CapsuleCollider>> capsuleColliders;  // the capsules the net collides with

    static void Reflect(Fields<Cloth>& f) {
        f.Field("size", &Cloth::size)
            .Field("columns", &Cloth::columns)
            .Field("rows", &Cloth::rows)
            .Field("mass", &Cloth::mass)
            .Field("stiffness", &Cloth::stiffness)
            .Field("damping", &Cloth::damping)
            .Field("gravity", &Cloth::gravity)
            .Field("thickness", &Cloth::thickness)
            .Field("capsuleColliders", &Cloth::capsuleColliders);
    }

    Cloth();
    ~Cloth() override;

    // Particle world positions, row by row from the pinned edge: index = row * columns + column.
    // While switched off, the rest shape where the object stands.
    const std::vector<glm::vec3>& particles() const;
    glm::vec3 Particle(int column, int row) const;
    int particleColumns() const;  // columns of the net `particles()` describes
    int particleRows() const;     // rows of the net `particles()` describes
    // At rest and not simulated, until something wakes it (see above). False while switched off.
    bool asleep() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // One simulation step of `dt` seconds (the physics world calls it).
    void Step(float dt);

    struct Impl;
    std::unique_ptr<Impl> impl_;  // the Bullet soft-body world, the net and the capsule copies
    bool registered_ = false;     // the scene's PhysicsWorld steps this cloth
};

}  // namespace tt
