/*
 * Connects a component to its scene: switching it on and off, numbering its class, starting its
 * routines and timed calls. The base per-frame moments only raise a flag saying the class does not
 * take them.
 */
#include "platform/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tt {

// The token is shared, so a handle that outlives the component can still read that it is gone.
Component::~Component() { life_->alive = false; }

Scene& Component::scene() const { return gameObject_->scene(); }

uint32_t Component::classId() const {
    if (classId_ == 0) {
        static std::unordered_map<std::type_index, uint32_t> ids;
        // The size is taken before insertion, so numbering starts at 1 and 0 keeps meaning "not
        // asked yet".
        classId_ = ids.try_emplace(typeid(*this), static_cast<uint32_t>(ids.size() + 1)).first->second;
    }
    return classId_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored regardless, but the scene is told only when the object is active and the
    // component is not awaiting destruction.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
    if (enabled)
        scene().ActivateComponent(this);
    else
        scene().DeactivateComponent(this);
}

// Reached only when a class does not override the moment (see the header).
void Component::FixedUpdate() { lacksMoment_[kFixedUpdate] = true; }
void Component::Update() { lacksMoment_[kUpdate] = true; }
void Component::LateUpdate() { lacksMoment_[kLateUpdate] = true; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::StartRoutine(Routine routine) { scene().StartRoutine(this, std::move(routine)); }

namespace {
Routine DelayedCall(std::function<void()> action, float seconds) {
    co_await WaitSeconds{seconds};
    action();
}
}  // namespace

void Component::Invoke(std::function<void()> action, float seconds) {
    StartRoutine(DelayedCall(std::move(action), seconds));
}

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAt = Time::time + static_cast<double>(seconds);
    handle.promise().nextFrame = false;
}

}  // namespace tt
