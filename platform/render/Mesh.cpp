/*
 * Finishes a mesh once its vertices and indices are filled in: ranges for the submeshes and a
 * sphere for culling. Neither step bumps the version.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace tt {

void Mesh::EndSubMesh() {
    // With 36 indices already closed and 60 in all, the new submesh is {36, 24}.
    uint32_t first = submeshes.empty() ? 0 : submeshes.back().firstIndex + submeshes.back().indexCount;
    submeshes.push_back({first, static_cast<uint32_t>(indices.size()) - first});
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter = glm::vec3(0.0f);
        boundsRadius = 0.0f;
        return;
    }
    glm::vec3 lo = vertices[0].position, hi = lo;
    for (auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    // Measured to the vertices, not the box corners, which can lie farther out.
    float r2 = 0.0f;
    for (auto& v : vertices) {
        glm::vec3 d = v.position - boundsCenter;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius = std::sqrt(r2);
}

}  // namespace tt
