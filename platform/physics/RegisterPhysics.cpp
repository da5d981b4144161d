/*
 * Binds each concrete physics component type to its string name in ComponentTypes; the Collider
 * base, abstract through its pure virtual Shape, gets no entry.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/content/ComponentTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/SphereCollider.h"

namespace tt {

void RegisterPhysicsTypes() {
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypes::Register<Cloth>("Cloth");
}

}  // namespace tt
