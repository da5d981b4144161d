// PopIn: makes a screen element pop in when it appears: its scale springs from `fromScale` times
// its authored scale up to the authored scale with a short OutBack tween, after `delay`. Put it
// on panels and buttons of screen templates; elements whose own scale is animated by a screen
// (a pulsing slot) keep it on a parent instead, so the two tweens never fight.
// Depends on: core, content, tween.
#pragma once
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace tt {

class PopIn : public Component {
public:
    float fromScale = 0.6f;    // share of the authored scale it starts from
    float duration = 0.35f;    // seconds of the pop
    float delay = 0.0f;        // seconds before it starts (a cascade of elements)
    Ease ease = Ease::OutBack; // the springy overshoot

    void Awake() override;
    void OnEnable() override;
    static void Reflect(Fields<PopIn>& f) {
        f.Field("fromScale", &PopIn::fromScale).Field("duration", &PopIn::duration).Field("delay", &PopIn::delay)
            .Field("ease", &PopIn::ease);
    }

private:
    glm::vec3 restScale_{1.0f};  // the authored scale, the pop's end
};

}  // namespace tt
