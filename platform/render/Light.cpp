#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace tt {

void Light::Reflect(Fields<Light>& f) {
    f.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

void Light::OnEnable() { RenderWorld::Add(scene().Service<RenderWorld>().lights, this); }
void Light::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().lights, this); }

}  // namespace tt
