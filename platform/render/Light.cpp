/*
 * Maps a light's fields to content keys and keeps it in the RenderWorld's light list only while
 * enabled; the list is handed `this`, so OnDisable must undo OnEnable.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace tt {

void Light::Reflect(Fields<Light>& f) {
    f.Field("lightType", &Light::type)  // "type" names the component kind in content
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

void Light::OnEnable() { RenderWorld::Add(scene().Service<RenderWorld>().lights, this); }
void Light::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().lights, this); }

}  // namespace tt
