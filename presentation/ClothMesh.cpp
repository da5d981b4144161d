/*
 * Copies the cloth's particle grid into a mesh, one vertex per particle in row order. The
 * triangles are laid out once, on the first frame with a usable grid, and the mesh is then handed
 * to the renderer. Later frames rewrite positions, texture coordinates and normals in that same
 * mesh, and only when the particles or the object's matrix changed.
 */
#include "presentation/ClothMesh.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Cloth.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

void ClothMesh::LateUpdate() {
    Cloth* cloth = GetComponent<Cloth>();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!cloth || !renderer) return;
    int columns = cloth->particleColumns();
    int rows = cloth->particleRows();
    const auto& particles = cloth->particles();
    // Two rows and two columns are the least that make a cell, and they keep the texture
    // coordinate divisions below from dividing by zero.
    if (columns < 2 || rows < 2 || particles.size() < static_cast<size_t>(columns * rows)) return;
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // With 3 columns, the cell at row 0, column 1 has corners 1, 2, 4 and 5, giving
                // triangles 1-4-2 and 2-4-5.
                uint32_t i = static_cast<uint32_t>(r * columns + c);
                uint32_t right = i + 1, below = i + static_cast<uint32_t>(columns), diagonal = below + 1;
                mesh_->indices.insert(mesh_->indices.end(), {i, below, right, right, below, diagonal});
            }
        mesh_->EndSubMesh();
        mesh_->vertices.resize(particles.size());
        renderer->SetMesh(mesh_);
    }
    // Particles are in world space; the renderer draws in the object's space.
    glm::mat4 toLocal = gameObject()->worldToLocal();
    // `shown_` starts empty, so the first frame never returns here.
    if (particles == shown_ && toLocal == shownToLocal_) return;
    shown_ = particles;
    shownToLocal_ = toLocal;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Vertex& v = mesh_->vertices[r * columns + c];
            v.position = glm::vec3(toLocal * glm::vec4(particles[r * columns + c], 1.0f));
            v.uv = {c / float(columns - 1), r / float(rows - 1)};
        }
    // Normals from the neighbours, so light falls softly across the folds.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // This needs its own pass, since it reads neighbours that the loop above must already
            // have moved. At a border the clamp makes the particle its own neighbour, so the slope
            // is taken from one side.
            const glm::vec3& left = mesh_->vertices[r * columns + std::max(c - 1, 0)].position;
            const glm::vec3& right = mesh_->vertices[r * columns + std::min(c + 1, columns - 1)].position;
            const glm::vec3& up = mesh_->vertices[std::max(r - 1, 0) * columns + c].position;
            const glm::vec3& down = mesh_->vertices[std::min(r + 1, rows - 1) * columns + c].position;
            glm::vec3 n = glm::cross(right - left, down - up);
            float len = glm::length(n);
            mesh_->vertices[r * columns + c].normal = len > 1e-6f ? n / len : glm::vec3(0, 0, 1);
        }
    mesh_->RecalculateBounds();
    ++mesh_->version;
}

}  // namespace tt
