// Collider: the base of the box, sphere and capsule colliders. A collider gives its object a
// solid shape (or, with `isTrigger`, a trigger volume) in the scene's PhysicsWorld, which moves
// it with the object every physics step and reports contacts and trigger entries to the
// components of both objects (Component::OnContactBegin/Stay/End, OnTriggerEnter; the other
// side's tag is the tag of its object). Only colliders that are enabled on objects active in
// the hierarchy take part.
// Depends on: core, content (Reflect).
#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

struct PhysicsBody;

enum class ColliderKind { Box, Sphere, Capsule };

// The local axis a capsule's length runs along.
enum class CapsuleAxis { X, Y, Z };
template <> struct EnumNames<CapsuleAxis> {
    static constexpr std::array names{"X", "Y", "Z"};
};

// A collider's dimensions, in its object's space or, once scaled, in world units.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;  // which of the fields below apply
    glm::vec3 halfExtents{0.5f};            // box: half its size along each axis
    float radius = 0.5f;                    // sphere and capsule
    float height = 2.0f;                    // capsule: end to end, both caps included
    CapsuleAxis axis = CapsuleAxis::Y;      // capsule: the axis its length runs along
    bool operator==(const ColliderShape&) const = default;
    // The shape under an object scale (only its size; signs are ignored).
    ColliderShape Scaled(const glm::vec3& scale) const;
};

class Collider : public Component {
public:
    glm::vec3 center{0.0f};  // the shape's centre, in the object's local space
    bool isTrigger = false;  // a volume that reports entries instead of contacts

    // The shape in the object's space, before its scale.
    virtual ColliderShape Shape() const = 0;
    // Enabled on an object active in the hierarchy, and neither asked to be destroyed.
    bool takesPart() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The fields every collider kind shares, for the kinds' Reflect.
    template <class T> static void ReflectCommon(Fields<T>& f) {
        f.Field("center", static_cast<glm::vec3 T::*>(&Collider::center))
            .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

private:
    friend class PhysicsWorld;
    PhysicsBody* body_ = nullptr;  // the scene's PhysicsWorld's copy of this collider
};

}  // namespace tt
