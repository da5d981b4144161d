/*
 * Maps content field names to the look a scene carries, which Awake copies whole into
 * RenderSettings::current.
 */
#include "platform/render/RenderSettings.h"

namespace tt {

void SceneRenderSettings::Reflect(Fields<SceneRenderSettings>& f) {
    using S = SceneRenderSettings;
    // The members are inherited, so &S::ambientSky has type Color RenderLook::*; the value type is
    // spelled out here.
    f.Field<Color>("ambientSky", &S::ambientSky)
        .Field<Color>("ambientGround", &S::ambientGround)
        .Field<bool>("fog", &S::fog)
        .Field<Color>("fogColor", &S::fogColor)
        .Field<float>("fogStartDistance", &S::fogStartDistance)
        .Field<float>("fogEndDistance", &S::fogEndDistance)
        .Field<Color>("skyTop", &S::skyTop)
        .Field<Color>("skyHorizon", &S::skyHorizon)
        .Field<Color>("skyBottom", &S::skyBottom);
}

}  // namespace tt
