/*
 * Each frame the offsets are set to drift times the scaled clock, with nothing accumulated: at
 * time 10 the default main drift gives (0.04, 0.1).
 */
#include "presentation/Caustics.h"

#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

void Caustics::Reflect(Fields<Caustics>& f) {
    f.Field("mainDrift", &Caustics::mainDrift).Field("detailDrift", &Caustics::detailDrift);
}

void Caustics::Update() {
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) return;
    MaterialPtr m = renderer->material(0);  // its own copy: other floors keep their own drift
    const float t = static_cast<float>(Time::time);
    m->SetTextureOffset(Material::kMainTex, mainDrift * t);
    // A material without a detail texture gets only the main offset.
    if (m->FindTexture(Material::kDetailTex)) m->SetTextureOffset(Material::kDetailTex, detailDrift * t);
}

}  // namespace tt
