/*
 * Turns the authored fields into running tweens and a per-frame spin. Both activation moments go
 * through Activate, which starts the optional hide timer and then Animate; the spin is separate
 * and lives in Update, since it has no end value to tween to.
 */
#include "screens/TweenAnimate.h"

#include "platform/core/Euler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

namespace tt {

void TweenAnimate::Reflect(Fields<TweenAnimate>& f) {
    f.Field("hide", &TweenAnimate::hide).Field("hideDelay", &TweenAnimate::hideDelay)
        .Field("scaleTween", &TweenAnimate::scaleTween).Field("scaleFactor", &TweenAnimate::scaleFactor)
        .Field("scaleFrom", &TweenAnimate::scaleFrom).Field("scaleFromFactor", &TweenAnimate::scaleFromFactor)
        .Field("scaleTweenDuration", &TweenAnimate::scaleTweenDuration).Field("moveTween", &TweenAnimate::moveTween)
        .Field("moveEndValue", &TweenAnimate::moveEndValue).Field("rotate", &TweenAnimate::rotate)
        .Field("rotateSpeed", &TweenAnimate::rotateSpeed).Field("moveUITween", &TweenAnimate::moveUITween)
        .Field("moveUIEndValue", &TweenAnimate::moveUIEndValue).Field("moveUIFromValue", &TweenAnimate::moveUIFromValue)
        .Field("loops", &TweenAnimate::loops).Field("loopType", &TweenAnimate::loopType).Field("ease", &TweenAnimate::ease)
        .Field("isRelative", &TweenAnimate::isRelative).Field("tweenDelay", &TweenAnimate::tweenDelay);
}

// On the object's first activation both moments run, so the tweens start twice then: the
// animations are absolute or identical, so the second set only overlaps the first.
void TweenAnimate::OnEnable() { Activate(); }
void TweenAnimate::Start() { Activate(); }

// The hide timer starts with each activation, so an object hidden by it and enabled again later is
// hidden once more after another hideDelay seconds.
void TweenAnimate::Activate() {
    if (hide) StartRoutine(HideMe(hideDelay));
    Animate();
}

void TweenAnimate::Animate() {
    GameObject* self = gameObject();
    // The shared settings are applied in one place, so the scale, the move and the UI slide loop,
    // ease and wait alike.
    auto settle = [this](TweenHandle t) { t.SetRelative(isRelative).SetLoops(loops, loopType).SetEase(ease).SetDelay(tweenDelay); };
    if (scaleTween) settle(Tween::Scale(self, scaleFactor, scaleTweenDuration));
    if (moveTween) settle(Tween::Move(self, moveEndValue, scaleTweenDuration));
    if (moveUITween) {
        RectTransform& rect = RectTransform::Of(*self);
        // The element jumps to its start place before the tween is made, so it already waits there
        // during tweenDelay. With isRelative, a start of (0, -50) and an end value of (0, 20)
        // finish at (0, -30).
        rect.SetAnchoredPosition(moveUIFromValue);
        settle(UiTween::AnchorMove(rect, moveUIEndValue, scaleTweenDuration));
    }
}

// Multiplying on the right applies the step in the object's local frame. Scaling by the frame time
// keeps the speed even: 90 degrees per second over a 0.02 second frame adds 1.8 degrees.
void TweenAnimate::Update() {
    if (!rotate) return;
    GameObject* self = gameObject();
    // About the object's own axes.
    self->SetLocalRotation(self->localRotation() * QuatFromEuler(rotateSpeed * Time::deltaTime));
}

// Runs as a routine, so the wait does not block the frame. Deactivating the object leaves it in
// the scene, ready to be enabled again.
Routine TweenAnimate::HideMe(float _delay) {
    co_await WaitSeconds{_delay};
    gameObject()->SetActive(false);
}

}  // namespace tt
