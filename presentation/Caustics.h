// Caustics: the light the waves throw on the sea floor, kept moving. It drifts the two texture
// layers of the renderer on its own object ("_MainTex" and "_DetailAlbedoMap", each a caustics
// pattern at its own tiling) in different directions, from the scaled clock, so where the two
// nets of light cross the bright lines ripple instead of sliding as one.
//   { "type": "Caustics", "mainDrift": [0.004, 0.01], "detailDrift": [-0.008, -0.006] }
// Depends on: core, content, render (MeshRenderer, Material).
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace tt {

template <class T> class Fields;

class Caustics : public Component {
public:
    glm::vec2 mainDrift{0.004f, 0.01f};     // texture units per second of the main layer
    glm::vec2 detailDrift{-0.008f, -0.006f}; // and of the detail layer

    void Update() override;
    static void Reflect(Fields<Caustics>& f);
};

}  // namespace tt
