// Primitives: meshes generated from a few dimensions (box, sphere, capsule, cylinder, cone, torus,
// plane, rounded box), with normals and texture coordinates. Models are hierarchies of objects
// each carrying one primitive. Every primitive sits centred on its object's origin; the round
// bodies stand along the object's Y axis and the plane lies in XZ facing +Y.
// Depends on: Mesh.
#pragma once
#include <array>
#include <memory>

#include "platform/render/Mesh.h"

namespace tt {

enum class PrimitiveKind { None, Box, Sphere, Capsule, Cylinder, Cone, Torus, Plane, RoundedBox };

template <class E> struct EnumNames;
template <> struct EnumNames<PrimitiveKind> {
    static constexpr std::array names{"None", "Box", "Sphere", "Capsule", "Cylinder", "Cone",
                                      "Torus", "Plane", "RoundedBox"};
};

// The dimensions a primitive reads; each kind uses the ones named beside it.
struct PrimitiveShape {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::vec3 size{1.0f};      // Box, RoundedBox: edge lengths; Plane: x and z extents
    float radius = 0.5f;       // Sphere, Capsule, Cylinder, Cone (base), Torus (ring, to the tube's centre)
    float topRadius = -1.0f;   // Cylinder: radius of the top face, for tapered segments; below 0 = radius
    float height = 1.0f;       // Capsule (total, caps included), Cylinder, Cone
    float tubeRadius = 0.15f;  // Torus: thickness of the tube
    float cornerRadius = 0.1f; // RoundedBox: how round its edges are
    int segments = 16;         // tessellation around round bodies (at least 3)

    bool operator==(const PrimitiveShape&) const = default;
};

// Builds a new mesh (one submesh) for `shape`; an empty mesh for PrimitiveKind::None.
std::shared_ptr<Mesh> BuildPrimitive(const PrimitiveShape& shape);
// The shared mesh for `shape`: renderers with the same shape get the same mesh, which lets the
// renderer draw them together.
std::shared_ptr<const Mesh> PrimitiveMesh(const PrimitiveShape& shape);

}  // namespace tt
