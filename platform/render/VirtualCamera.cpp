/*
 * Moves its game object to an offset from the follow target, then turns it toward the lookAt
 * target, each with damping. The order matters, because the aim is measured from the position just
 * set. While snapped_ is false the camera jumps straight to its goal; later updates ease toward
 * it. Enabling resets that flag and enters the camera in the scene's RenderWorld, and disabling
 * takes it out.
 */
#include "platform/render/VirtualCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace tt {
namespace {

// The share of a gap closed in `dt` by damping that closes 99 % of it in `seconds`.
float DampShare(float seconds, float dt) {
    // No damping closes the whole gap at once, and the division below never sees zero.
    if (seconds <= 0.0f) return 1.0f;
    // exp(-4.605) is about 0.01. With seconds = 1, a dt of 0.5 closes 90 %, and a second such step
    // leaves 0.1 * 0.1 = 1 %, so the result does not depend on the frame rate.
    return 1.0f - std::exp(-4.605f * dt / seconds);
}

// The frame the follow offset and damping are expressed in.
glm::quat BindingFrame(BindingMode mode, const GameObject& target) {
    switch (mode) {
        case BindingMode::WorldSpace: return glm::quat(1, 0, 0, 0);
        case BindingMode::LockToTarget: return target.rotation();
        case BindingMode::LockToTargetWithWorldUp: {
            glm::vec3 f = target.forward();
            // A target facing straight up or down has no heading, so world axes are used.
            if (f.x * f.x + f.z * f.z < 1e-8f) return glm::quat(1, 0, 0, 0);
            // Facing +X gives 90 degrees, which turns an offset of (0, 2, -5) into (-5, 2, 0),
            // still behind the target.
            return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0));  // its heading only
        }
    }
    return glm::quat(1, 0, 0, 0);
}

}  // namespace

void VirtualCamera::Reflect(Fields<VirtualCamera>& f) {
    f.Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("priority", &VirtualCamera::priority)
        .Field("lens", &VirtualCamera::lens)
        .Field("body", &VirtualCamera::body)
        .Field("aim", &VirtualCamera::aim);
}

// The counter is shared by all virtual cameras, so the one enabled last holds the highest stamp.
void VirtualCamera::OnEnable() {
    static uint64_t stamps = 0;
    enabledStamp_ = ++stamps;
    snapped_ = false;
    RenderWorld::Add(scene().Service<RenderWorld>().virtualCameras, this);
}

void VirtualCamera::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().virtualCameras, this); }

void VirtualCamera::UpdateState(float dt) {
    GameObject& self = *gameObject();
    if (GameObject* target = follow.Get()) {
        glm::quat frame = BindingFrame(body.bindingMode, *target);
        glm::vec3 wanted = target->position() + frame * body.followOffset;
        glm::vec3 position = wanted;
        if (snapped_) {
            // The gap is turned into the binding frame so each axis gets its own damping, then
            // turned back below.
            glm::vec3 gap = glm::inverse(frame) * (wanted - self.position());
            gap *= glm::vec3(DampShare(body.xDamping, dt), DampShare(body.yDamping, dt), DampShare(body.zDamping, dt));
            position = self.position() + frame * gap;
        }
        self.SetPosition(position);
    }
    if (GameObject* target = lookAt.Get()) {
        glm::vec3 point = target->position() + target->rotation() * aim.trackedObjectOffset;
        glm::vec3 dir = point - self.position();
        // With the point at the camera itself there is no direction to normalize, so the rotation
        // is kept.
        if (glm::dot(dir, dir) > 1e-10f) {
            // Within about 2.6 degrees of vertical, world up is nearly parallel to the view and
            // cannot fix the roll, so Z stands in.
            glm::vec3 up = std::abs(glm::normalize(dir).y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            glm::quat wanted = glm::quatLookAtLH(glm::normalize(dir), up);
            self.SetRotation(snapped_ ? glm::slerp(self.rotation(), wanted, DampShare(aim.damping, dt)) : wanted);
        }
    }
    // Set even without targets, so one assigned later is approached with damping.
    snapped_ = true;
}

}  // namespace tt
