/*
 * Picks one virtual camera per frame and moves the real camera's object and lens to it, at once or
 * through a timed blend. The choice is made afresh from the RenderWorld's list in UpdateCamera,
 * and live_ remembers the last one so that a change can be noticed.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"

namespace tt {

void CameraBrain::OnEnable() {
    // Forgetting the last virtual camera makes the first update after enabling a cut.
    live_.Reset();
    RenderWorld::Add(scene().Service<RenderWorld>().brains, this);
}
void CameraBrain::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().brains, this); }

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    RenderWorld* world = scene().FindService<RenderWorld>();
    if (!world) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world->virtualCameras)
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enabledStamp() > best->enabledStamp()))
            best = v;
    return best;
}

void CameraBrain::UpdateCamera(float dt) {
    VirtualCamera* live = ActiveVirtualCamera();
    if (!live) return;
    GameObject& self = *gameObject();
    Camera* camera = GetComponent<Camera>();
    if (live_.Get() != live) {
        // A cut when there was no camera before; otherwise blend from where the camera is.
        blendElapsed_ = live_ ? 0.0f : blendTime;
        // Starting from the object's present pose, not the old virtual camera's, keeps a blend
        // that interrupts another from jumping.
        blendFromPosition_ = self.position();
        blendFromRotation_ = self.rotation();
        blendFromFov_ = camera ? camera->fieldOfView : live->lens.fieldOfView;
        live_ = live;
    }
    const GameObject& source = *live->gameObject();
    glm::vec3 position = source.position();
    glm::quat rotation = source.rotation();
    float fov = live->lens.fieldOfView;
    // A blendTime of 0 never enters here, so the division below is not reached with zero.
    if (blendElapsed_ < blendTime) {
        blendElapsed_ += dt;
        float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
        // Eases in and out: 0.25 becomes about 0.16, while 0.5 stays 0.5.
        t = t * t * (3.0f - 2.0f * t);
        position = glm::mix(blendFromPosition_, position, t);
        rotation = glm::slerp(blendFromRotation_, rotation, t);
        fov = blendFromFov_ + (fov - blendFromFov_) * t;
    }
    self.SetPosition(position);
    self.SetRotation(rotation);
    if (camera) {
        camera->fieldOfView = fov;
        // The clip planes switch at once; only pose and field of view blend.
        camera->nearClipPlane = live->lens.nearClipPlane;
        camera->farClipPlane = live->lens.farClipPlane;
    }
}

}  // namespace tt
