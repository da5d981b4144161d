// SphereCollider: a sphere of `radius` around `center`; the object's largest scale scales it.
// Depends on: Collider.
#pragma once
#include "platform/physics/Collider.h"

namespace tt {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // in the object's local units

    ColliderShape Shape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Sphere;
        s.radius = radius;
        return s;
    }

    static void Reflect(Fields<SphereCollider>& f) {
        ReflectCommon(f);
        f.Field("radius", &SphereCollider::radius);
    }
};

}  // namespace tt
