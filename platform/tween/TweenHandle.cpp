/*
 * Turns chained calls on a handle into changes to a tween stored in the service. Each call looks
 * the tween up afresh by slot and generation, because its index shifts when the service compacts;
 * a failed lookup makes a setter do nothing and still return the handle. Most setters edit the
 * stored data directly, while start values and kills go through the service, since they may also
 * write to the animated object.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenService.h"

namespace tt {

TweenHandle::TweenHandle(TweenService* service, uint32_t slot, uint32_t generation)
    : service_(service), slot_(slot), generation_(generation) {}

int TweenHandle::Index() const {
    TweenService* service = service_.Get();
    return service ? service->Find(slot_, generation_) : -1;
}

// The references passed to `edit` point into the service's storage and serve only for that call.
// It runs before Edit returns, which lets the callback setters capture their argument by
// reference.
template <class Fn> TweenHandle TweenHandle::Edit(Fn&& edit) {
    int i = Index();
    if (i >= 0) edit(service_->tweens_[i], *service_->callbacks_[i]);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) {
    return Edit([ease](TweenData& t, TweenCallbacks&) {
        t.ease = ease;
        t.easeParams = DefaultEaseParams(ease);
    });
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    return Edit([=](TweenData& t, TweenCallbacks&) {
        t.ease = ease;
        t.easeParams = {overshootOrAmplitude, period};
    });
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) {
    return Edit([=](TweenData& t, TweenCallbacks&) {
        // Step takes a negative count as endless and otherwise stops at the count, so 0 becomes 1
        // and -5 becomes -1.
        t.loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        t.loopType = type;
    });
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    return Edit([seconds](TweenData& t, TweenCallbacks&) {
        // Step counts this same field down, so a call during the wait starts the wait over.
        if (!t.started) t.delay = seconds > 0.0f ? seconds : 0.0f;
    });
}

TweenHandle TweenHandle::SetRelative(bool relative) {
    return Edit([relative](TweenData& t, TweenCallbacks&) {
        if (!t.started) t.relative = relative;
    });
}

TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) {
    return Edit([unscaled](TweenData& t, TweenCallbacks&) { t.unscaled = unscaled; });
}

TweenHandle TweenHandle::From() {
    int i = Index();
    if (i >= 0) service_->ApplyFrom(static_cast<size_t>(i), nullptr);
    return *this;
}

TweenHandle TweenHandle::FromValue(const glm::vec4& value) {
    int i = Index();
    if (i >= 0) service_->ApplyFrom(static_cast<size_t>(i), &value);
    return *this;
}

// A single float fills every component, so it serves one-axis moves and uniform scales too.
TweenHandle TweenHandle::From(float value) { return FromValue(glm::vec4(value)); }
TweenHandle TweenHandle::From(const glm::vec2& value) { return FromValue(glm::vec4(value, 0.0f, 0.0f)); }
TweenHandle TweenHandle::From(const glm::vec3& value) { return FromValue(glm::vec4(value, 0.0f)); }
TweenHandle TweenHandle::From(const Color& value) { return FromValue(value.vec()); }

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) {
    return Edit([&callback](TweenData& t, TweenCallbacks& cb) {
        cb.onUpdate = std::move(callback);
        // Step tests this flag before calling, so it must change together with the function; an
        // empty callback clears both.
        t.hasUpdate = static_cast<bool>(cb.onUpdate);
    });
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> callback) {
    return Edit([&callback](TweenData& t, TweenCallbacks& cb) {
        cb.onStepComplete = std::move(callback);
        t.hasStep = static_cast<bool>(cb.onStepComplete);
    });
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) {
    return Edit([&callback](TweenData&, TweenCallbacks& cb) { cb.onComplete = std::move(callback); });
}

void TweenHandle::Kill(bool complete) {
    int i = Index();
    if (i >= 0) service_->Kill(static_cast<size_t>(i), complete);
}

bool TweenHandle::IsActive() const {
    int i = Index();
    // The owner can be gone before the next pass marks the tween dead, so a successful lookup
    // alone is not enough.
    return i >= 0 && !service_->OwnerGone(static_cast<size_t>(i));
}

}  // namespace tt
