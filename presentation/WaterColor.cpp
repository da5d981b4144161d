/*
 * Awake puts a tinted private material on each face, and Validate and Update then write tiling and
 * scroll offsets to whatever material the faces hold. Both faces share one tiling and one pair of
 * offsets, so their layers move together.
 */
#include "presentation/WaterColor.h"

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tt {
namespace {

// Gives the renderer a private copy of its material in `tint`; the copy is returned.
MaterialPtr TintedCopy(MeshRenderer& renderer, const Color& tint) {
    MaterialPtr source = renderer.sharedMaterial(0);
    MaterialPtr copy = source ? source->Clone() : std::make_shared<Material>();
    copy->color = tint;
    // The copy replaces the renderer's shared material, so later sharedMaterial(0) calls reach it
    // and not the source.
    renderer.SetSharedMaterial(0, copy);
    return copy;
}

}  // namespace

void WaterColor::Reflect(Fields<WaterColor>& f) {
    f.Field("SurfaceColor", &WaterColor::SurfaceColor)
        .Field("UnderColor", &WaterColor::UnderColor)
        .Field("textureTilling", &WaterColor::textureTilling)
        .Field("surface", &WaterColor::surface)
        .Field("under", &WaterColor::under)
        .Field("offset1", &WaterColor::offset1)
        .Field("offset2", &WaterColor::offset2);
}

void WaterColor::Awake() {
    if (MeshRenderer* r = surface.Get()) matSurf = TintedCopy(*r, SurfaceColor);
    if (MeshRenderer* r = under.Get()) matUnd = TintedCopy(*r, UnderColor);
    // Comes after the copies, or the tiling would be written to the source materials.
    Validate();
}

void WaterColor::Validate() {
    const glm::vec3 scale = gameObject()->localScale();
    // Scale x sets the horizontal repeats and z the vertical: tiling 2 on scale (5, 1, 0) gives
    // (10, 0), clamped to (10, 0.001).
    const glm::vec2 tiling = glm::clamp(glm::vec2(textureTilling * scale.x, textureTilling * scale.z),
                                        glm::vec2(kMinTiling), glm::vec2(kMaxTiling));
    for (MeshRenderer* r : {surface.Get(), under.Get()}) {
        MaterialPtr m = r ? r->sharedMaterial(0) : nullptr;
        if (!m) continue;
        m->SetTextureScale(Material::kMainTex, tiling);
        m->SetTextureScale(Material::kDetailTex, tiling);
    }
}

void WaterColor::Update() {
    // The offsets add up from the values the fields hold, so a loaded offset carries on from
    // there.
    offset1 += kMainDrift * Time::deltaTime;
    offset2 += kDetailDrift * Time::deltaTime;
    for (MeshRenderer* r : {surface.Get(), under.Get()}) {
        MaterialPtr m = r ? r->sharedMaterial(0) : nullptr;
        if (!m) continue;
        m->SetTextureOffset(Material::kMainTex, offset1);
        m->SetTextureOffset(Material::kDetailTex, offset2);
    }
}

}  // namespace tt
