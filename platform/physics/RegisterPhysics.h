// RegisterPhysics: makes the physics component kinds known to content by name
// ("BoxCollider", "SphereCollider", "CapsuleCollider", "Cloth"). The app calls it once at start-up.
// Depends on: content (ComponentTypes).
#pragma once

namespace tt {

void RegisterPhysicsTypes();

}  // namespace tt
