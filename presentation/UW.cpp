#include "presentation/UW.h"

#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

void UW::Reflect(Fields<UW>& f) {
    f.Field("ScrollX", &UW::ScrollX).Field("ScrollY", &UW::ScrollY);
}

void UW::Update() {
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) return;
    // Its own copy, so other renderers of the same material keep still.
    MaterialPtr m = renderer->material(0);
    const float t = static_cast<float>(Time::time);
    m->SetMainTextureOffset({t * ScrollX, t * ScrollY});
}

}  // namespace tt
