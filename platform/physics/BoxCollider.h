// BoxCollider: a box of `size` (full lengths along the object's axes) around `center`.
// Depends on: Collider.
#pragma once
#include "platform/physics/Collider.h"

namespace tt {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full lengths along the local x, y and z axes

    ColliderShape Shape() const override { return {ColliderKind::Box, size * 0.5f}; }

    static void Reflect(Fields<BoxCollider>& f) {
        ReflectCommon(f);
        f.Field("size", &BoxCollider::size);
    }
};

}  // namespace tt
