/*
 * Splits mirroring a collider into two steps: PoseOf folds the object's scale into the dimensions,
 * and MakeBulletShape then builds from those scaled dimensions, so no scale goes into the Bullet
 * transform.
 */
#include "platform/physics/BulletShape.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace tt {
namespace {
constexpr float kMinSize = 1e-3f;     // shapes thinner than this are this thin
constexpr float kBoxMargin = 0.04f;   // Bullet's usual margin, shrunk for small boxes
}  // namespace

BulletPose PoseOf(const Collider& collider, const glm::mat4& world) {
    // Column lengths are never negative, so a mirrored axis gives the same size as an unmirrored
    // one.
    glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2])));
    glm::quat q = collider.gameObject()->rotation();
    glm::vec3 origin = glm::vec3(world * glm::vec4(collider.center, 1.0f));
    BulletPose pose;
    pose.transform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(origin));
    pose.shape = collider.Shape().Scaled(scale);
    return pose;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderKind::Box: {
            glm::vec3 he = glm::max(shape.halfExtents, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBullet(he));
            // The margin stays within a fifth of the thinnest half extent: 0.1 gives 0.02, and 0.2
            // or more gives 0.04.
            box->setMargin(std::min(kBoxMargin, 0.2f * std::min({he.x, he.y, he.z})));
            return box;
        }
        case ColliderKind::Sphere: return std::make_unique<btSphereShape>(std::max(shape.radius, kMinSize));
        case ColliderKind::Capsule: {
            float r = std::max(shape.radius, kMinSize);
            // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give 1. A
            // height under twice the radius gives 0, a sphere.
            float between = std::max(shape.height - 2.0f * r, 0.0f);  // distance between the cap centres
            switch (shape.axis) {
                case CapsuleAxis::X: return std::make_unique<btCapsuleShapeX>(r, between);
                case CapsuleAxis::Y: return std::make_unique<btCapsuleShape>(r, between);
                case CapsuleAxis::Z: return std::make_unique<btCapsuleShapeZ>(r, between);
            }
        }
    }
    // Reached only by a kind or axis outside the cases, so callers still get a shape.
    return std::make_unique<btSphereShape>(kMinSize);
}

}  // namespace tt
