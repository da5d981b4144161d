// CameraBrain: sits on the real camera and, each frame after every after-all-updates moment,
// places the camera where the live virtual camera is (the enabled one with the highest priority,
// the most recently enabled winning ties) and takes its lens. A change of live camera blends
// over `blendTime` seconds (0 cuts).
//   VirtualCamera* live = brain->ActiveVirtualCamera();
// Depends on: Camera, VirtualCamera, RenderWorld.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tt {

class VirtualCamera;

class CameraBrain : public Component {
public:
    float blendTime = 0.0f;  // seconds to blend from one live virtual camera to the next

    // The live virtual camera right now (nullptr when none is enabled).
    VirtualCamera* ActiveVirtualCamera() const;
    // Places the camera (called by the render world once per frame).
    void UpdateCamera(float dt);

    static void Reflect(Fields<CameraBrain>& f) { f.Field("blendTime", &CameraBrain::blendTime); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<VirtualCamera> live_;               // the virtual camera followed last frame
    glm::vec3 blendFromPosition_{0.0f};        // camera position when the blend started
    glm::quat blendFromRotation_{1, 0, 0, 0};  // camera rotation when the blend started
    float blendFromFov_ = 60.0f;               // field of view when the blend started
    float blendElapsed_ = 0.0f;                // seconds into the blend; >= blendTime when none runs
};

}  // namespace tt
