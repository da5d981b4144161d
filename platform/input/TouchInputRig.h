// TouchInputRig: marks the object whose activity switches the touch axis on. The screens turn
// the rig's object on while the player steers and off otherwise; while no rig is active and
// enabled anywhere, Input::GetAxis("Mouse X") reads 0.
// Depends on: Component, Reflect.
#pragma once
#include "platform/content/ReflectFwd.h"
#include "platform/core/Component.h"

namespace tt {

class TouchInputRig : public Component {
public:
    static void Reflect(Fields<TouchInputRig>&) {}
    // True while at least one rig is active and enabled.
    static bool AnyActive() { return activeCount_ > 0; }

    void OnEnable() override { ++activeCount_; }
    void OnDisable() override { --activeCount_; }

private:
    static inline int activeCount_ = 0;  // rigs between their enable and disable moments
};

}  // namespace tt
