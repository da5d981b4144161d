// ClothMesh: draws the cloth on its object as a two-sided sheet that follows the particles every
// frame, through the object's MeshRenderer (the net's material gives it its cords). A frame in
// which neither the particles nor the object moved (a sleeping net) leaves the mesh as it is.
// Depends on: core, content, physics (Cloth), render (MeshRenderer, Mesh).
#pragma once
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace tt {

class ClothMesh : public Component {
public:
    void LateUpdate() override;
    static void Reflect(Fields<ClothMesh>&) {}

private:
    std::shared_ptr<Mesh> mesh_;  // rebuilt in place each frame; the renderer uploads it on change
    std::vector<glm::vec3> shown_;  // the particles `mesh_` was built from
    glm::mat4 shownToLocal_{0.0f};  // and the object's world-to-local matrix then
};

}  // namespace tt
