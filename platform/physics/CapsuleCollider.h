// CapsuleCollider: a capsule around `center` whose length (`height`, caps included) runs along
// `direction`. The mermaid's body is one; cloth nets collide with the capsules in their list.
// Depends on: Collider.
#pragma once
#include "platform/physics/Collider.h"

namespace tt {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;                       // of the caps and the cylinder between them
    float height = 2.0f;                       // end to end, caps included (at least 2 x radius)
    CapsuleAxis direction = CapsuleAxis::Y;    // the local axis the length runs along

    ColliderShape Shape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = direction;
        return s;
    }

    static void Reflect(Fields<CapsuleCollider>& f) {
        ReflectCommon(f);
        f.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace tt
