// RenderSettings: the global look of the frame: ambient light, linear distance fog and the sky
// gradient drawn by cameras that clear to the skybox. Game code switches them in one line
// (`RenderSettings::current.fog = false;`); a scene sets its own values with a
// SceneRenderSettings component (content type "RenderSettings"), applied when it is created.
// Values stay until something changes them, also across scene loads.
// Depends on: Component, Color.
#pragma once
#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tt {

struct RenderLook {
    Color ambientSky{0.55f, 0.62f, 0.68f, 1};     // ambient light from above
    Color ambientGround{0.32f, 0.30f, 0.28f, 1};  // ambient light from below
    bool fog = false;                             // distance fog on or off
    Color fogColor{0.2f, 0.55f, 0.62f, 1};        // what far things fade into
    float fogStartDistance = 10.0f;               // fog begins here (linear)
    float fogEndDistance = 80.0f;                 // everything beyond is fog colour
    Color skyTop{0.25f, 0.55f, 0.95f, 1};         // sky straight up
    Color skyHorizon{0.78f, 0.9f, 0.98f, 1};      // sky at the horizon
    Color skyBottom{0.45f, 0.6f, 0.7f, 1};        // below the horizon
};

struct RenderSettings {
    static inline RenderLook current;             // what the renderer draws with
    static void Reset() { current = RenderLook{}; }
};

// The scene's authored render settings, copied into RenderSettings::current on creation.
class SceneRenderSettings : public Component, public RenderLook {
public:
    void Apply() const { RenderSettings::current = static_cast<const RenderLook&>(*this); }
    void Awake() override { Apply(); }
    static void Reflect(Fields<SceneRenderSettings>& f);
};

}  // namespace tt
