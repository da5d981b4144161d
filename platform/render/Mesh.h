// Mesh: triangles in CPU memory (positions, normals, texture coordinates), split in submeshes
// that each take one material of a renderer. The GL backend uploads a mesh on first use and
// again whenever `version` changes, so generated meshes (cloth, trails) can change every frame.
// Depends on: glm, Image (UniqueId).
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Image.h"

namespace tt {

struct Vertex {
    glm::vec3 position;  // in the mesh's own space
    glm::vec3 normal;    // unit length, pointing out of the surface
    glm::vec2 uv;        // texture coordinates (0..1 across a face or around a body)
};

struct SubMesh {
    uint32_t firstIndex = 0;  // offset into `indices`
    uint32_t indexCount = 0;  // a multiple of three
};

struct Mesh {
    std::vector<Vertex> vertices;     // shared by every submesh
    std::vector<uint32_t> indices;    // triangles, counter-clockwise seen from outside
    std::vector<SubMesh> submeshes;   // at least one once the mesh is finished
    glm::vec3 boundsCenter{0.0f};     // centre of a sphere holding every vertex, for culling
    float boundsRadius = 0.0f;        // radius of that sphere
    uint64_t version = 1;             // bumped by whoever changes the mesh, so uploads follow
    UniqueId id;                      // identity for the GPU mesh cache

    // Closes the indices added since the last submesh into a new submesh.
    void EndSubMesh();
    // Recomputes the bounding sphere from the vertices.
    void RecalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace tt
