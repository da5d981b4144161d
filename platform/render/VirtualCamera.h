// VirtualCamera: a camera placement that follows and looks at targets; the brain on the real
// camera copies the live one (highest priority among the enabled) each frame. It moves its own
// object, after every after-all-updates moment, so its position can be read like any other.
//   body: the follow target's position plus `followOffset`, turned with the target (per
//         `bindingMode`), reached with per-axis damping in the target's frame;
//   aim:  turned toward the look-at target plus `trackedObjectOffset` (in the target's frame);
//   lens: the field of view and clip planes the real camera takes.
//   vcam->lens.fieldOfView = 100;  vcam->body.zDamping = 0.7f;  vcam->follow = target;
// Damping is the time in seconds to close nearly all (99 %) of a gap; 0 is rigid.
// Depends on: Component, Handle, RenderWorld, glm.
#pragma once
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

enum class BindingMode { LockToTargetWithWorldUp, LockToTarget, WorldSpace };
template <> struct EnumNames<BindingMode> {
    static constexpr std::array names{"LockToTargetWithWorldUp", "LockToTarget", "WorldSpace"};
};

struct LensSettings {
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.1f;    // nearest distance drawn
    float farClipPlane = 500.0f;   // farthest distance drawn
    static void Reflect(Fields<LensSettings>& f) {
        f.Field("fieldOfView", &LensSettings::fieldOfView)
            .Field("nearClipPlane", &LensSettings::nearClipPlane)
            .Field("farClipPlane", &LensSettings::farClipPlane);
    }
};

struct BodySettings {
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;  // which frame the offset turns with
    glm::vec3 followOffset{0.0f, 2.0f, -6.0f};  // from the follow target, in that frame
    float xDamping = 1.0f;                      // seconds to catch up sideways
    float yDamping = 1.0f;                      // seconds to catch up vertically
    float zDamping = 1.0f;                      // seconds to catch up along the target's heading
    static void Reflect(Fields<BodySettings>& f) {
        f.Field("bindingMode", &BodySettings::bindingMode)
            .Field("followOffset", &BodySettings::followOffset)
            .Field("xDamping", &BodySettings::xDamping)
            .Field("yDamping", &BodySettings::yDamping)
            .Field("zDamping", &BodySettings::zDamping);
    }
};

struct AimSettings {
    glm::vec3 trackedObjectOffset{0.0f};  // the point looked at, from the look-at target, in its frame
    float damping = 0.0f;                 // seconds to turn toward it; 0 looks straight at it
    static void Reflect(Fields<AimSettings>& f) {
        f.Field("trackedObjectOffset", &AimSettings::trackedObjectOffset).Field("damping", &AimSettings::damping);
    }
};

class VirtualCamera : public Component {
public:
    Handle<GameObject> follow;  // the body follows this; none leaves the position as it is
    Handle<GameObject> lookAt;  // the aim looks at this; none leaves the rotation as it is
    int priority = 10;          // the enabled virtual camera with the highest priority is live
    LensSettings lens;
    BodySettings body;
    AimSettings aim;

    // Moves the object toward the follow point and turns it toward the look-at point.
    void UpdateState(float dt);
    // The next update jumps to the targets without damping.
    void Snap() { snapped_ = false; }
    // Enabled order, to break priority ties in favour of the most recently enabled.
    uint64_t enabledStamp() const { return enabledStamp_; }

    static void Reflect(Fields<VirtualCamera>& f);
    void OnEnable() override;
    void OnDisable() override;

private:
    bool snapped_ = false;       // the state has reached its targets once since being enabled
    uint64_t enabledStamp_ = 0;  // when it was last enabled
};

}  // namespace tt
