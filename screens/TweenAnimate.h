// TweenAnimate: a looping animation without code for any object: a scale pulse, a move, a slide
// of a UI element, a constant spin, and optionally hiding the object after a delay. It starts its
// tweens when its object is enabled and again on its first frame.
// Depends on: core, content, tween, ui.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace tt {

class TweenAnimate : public Component {
public:
    bool hide = false;                      // hide the object after hideDelay
    float hideDelay = 1.0f;                 // seconds before hiding
    bool scaleTween = false;                // run the scale tween
    float scaleFactor = 0.8f;               // uniform scale to tween to
    bool scaleFrom = false;                 // authored; not used by the component
    float scaleFromFactor = 0.0f;           // authored; not used by the component
    float scaleTweenDuration = 1.0f;        // duration of every tween of this component
    bool moveTween = false;                 // run the move tween
    glm::vec3 moveEndValue{0.0f};           // world position to move to
    bool rotate = false;                    // spin every frame
    glm::vec3 rotateSpeed{0.0f};            // degrees per second about x, y, z
    bool moveUITween = false;               // run the UI move tween
    glm::vec2 moveUIEndValue{0.0f};         // anchored position to move to
    glm::vec2 moveUIFromValue{0.0f};        // anchored position to start from
    int loops = -1;                         // loop count of every tween; -1 endless
    LoopType loopType = LoopType::Yoyo;     // how the tweens loop
    Ease ease = Ease::Linear;               // easing of every tween
    bool isRelative = false;                // end values are offsets from the start values
    float tweenDelay = 0.0f;                // delay before every tween starts

    void Animate();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    static void Reflect(Fields<TweenAnimate>& f);

private:
    void Activate();
    Routine HideMe(float _delay);
};

}  // namespace tt
