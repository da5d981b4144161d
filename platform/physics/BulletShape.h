// BulletShape: turns a collider into Bullet terms: its world pose and a Bullet shape of its
// scaled size. Internal to the physics folder; shared by the collision world and the cloth,
// which both mirror colliders.
// Depends on: Collider, Bullet.
#pragma once
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/mat4x4.hpp>

#include "platform/physics/Collider.h"

namespace tt {

// Where a collider is and how big, in world space.
struct BulletPose {
    btTransform transform;  // the shape centre's world position and the object's world rotation
    ColliderShape shape;    // the collider's shape under the object's scale
};

// The pose of `collider` whose object has the world matrix `world`.
BulletPose PoseOf(const Collider& collider, const glm::mat4& world);

// A new Bullet shape for an already scaled collider shape.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace tt
