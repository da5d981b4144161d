// ClothMesh: draws the cloth on its object as a two-sided sheet that follows the particles every
// frame, through the object's MeshRenderer (the net's material gives it its cords).
// Depends on: core, content, physics (Cloth), render (MeshRenderer, Mesh).
#pragma once
#include <memory>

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
};

}  // namespace tt
