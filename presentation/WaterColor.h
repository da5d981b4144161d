// WaterColor: sits on the water plane's object and animates its two faces, the surface seen
// from above and the underside seen from below. At creation each face gets a private copy of
// its material tinted with its own colour, and both texture layers ("_MainTex" and
// "_DetailAlbedoMap") are tiled by the object's scale; every frame the two layers scroll in
// different directions so the water seems to flow. A face left empty is skipped everywhere.
// Depends on: core, content, render (MeshRenderer, Material).
#pragma once
#include <glm/vec2.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

class WaterColor : public Component {
public:
    static constexpr glm::vec2 kMainDrift{0.01f, 0.02f};      // main layer, texture units per second
    static constexpr glm::vec2 kDetailDrift{-0.02f, -0.015f}; // detail layer, texture units per second
    static constexpr float kMinTiling = 0.001f;                // tiling bounds, so a flat plane keeps a texture
    static constexpr float kMaxTiling = 1000.0f;

    Color SurfaceColor{0.55f, 0.55f, 0.55f, 0.44f};  // tint of the surface's copy
    Color UnderColor{0.55f, 0.55f, 0.45f, 0.56f};    // tint of the underside's copy
    float textureTilling = 1.0f;                     // repeats per unit of the plane's scale, 0.1..10
    Handle<MeshRenderer> surface;                    // the surface seen from above; may be empty
    Handle<MeshRenderer> under;                      // the underside seen from below; may be empty
    MaterialPtr matSurf;                             // the surface's private material, made at creation
    MaterialPtr matUnd;                              // the underside's private material, made at creation
    glm::vec2 offset1{0.0f, 0.0f};                   // current offset of the main layer
    glm::vec2 offset2{0.0f, 0.0f};                   // current offset of the detail layer

    // Recomputes the tiling from the object's local scale and puts it on both layers of both faces.
    void Validate();

    void Awake() override;
    void Update() override;
    static void Reflect(Fields<WaterColor>& f);
};

}  // namespace tt
