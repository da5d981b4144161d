/*
 * Scales collider dimensions by an object's scale and passes a collider's enable, disable and
 * destroy moments to the scene's PhysicsWorld, which queues them for its next step. Disabling and
 * destruction do nothing when the scene has no such service.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace tt {

ColliderShape ColliderShape::Scaled(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    ColliderShape out = *this;
    switch (kind) {
        case ColliderKind::Box: out.halfExtents = halfExtents * s; break;
        case ColliderKind::Sphere: out.radius = radius * std::max({s.x, s.y, s.z}); break;
        case ColliderKind::Capsule: {
            // With axis Y (a = 1) and scale (2, -3, 1), height triples and radius doubles, by the
            // larger of Z and X.
            int a = static_cast<int>(axis);
            out.height = height * s[a];
            out.radius = radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            break;
        }
    }
    return out;
}

bool Collider::takesPart() const {
    return isActiveAndEnabled() && !destroyRequested() && !gameObject()->destroyPending();
}

void Collider::OnEnable() { scene().Service<PhysicsWorld>().Enable(this); }

void Collider::OnDisable() {
    if (auto* world = scene().FindService<PhysicsWorld>()) world->Disable(this);
}

void Collider::OnDestroy() {
    if (auto* world = scene().FindService<PhysicsWorld>()) world->Forget(this);
}

}  // namespace tt
