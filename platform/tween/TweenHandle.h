// TweenHandle: what creating a tween returns. Its setters chain right after creation and all
// return the handle again:
//   Tween::Move(icon, target, 0.6f).From(start).SetDelay(i * 0.1f).OnComplete([=] { ... });
// Keep it to ask whether the tween still runs or to kill it. A handle is a weak reference: once
// the tween has finished, been killed or gone with its owner or scene, every call does nothing.
// Settings that shape the start (relative, From) take effect when the tween starts, so they may
// be set in any order before then; call SetRelative before a From() without value. A callback
// must not replace itself while it runs (set callbacks when creating the tween).
// Depends on: TweenService.
#pragma once
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace tt {

class TweenService;

class TweenHandle {
public:
    TweenHandle() = default;

    // The curve, with Penner's default parameters or with explicit ones (see EaseParams).
    TweenHandle SetEase(Ease ease);
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // Runs in all (-1 forever; 0 counts as 1) and how they follow each other.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the start; the start value is read when the wait ends.
    TweenHandle SetDelay(float seconds);
    // The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true);
    // Runs on real time, ignoring Time::timeScale.
    TweenHandle SetUnscaledTime(bool unscaled = true);
    // Jumps at once to the end value (plus the current value when relative) and tweens back to
    // the current value.
    TweenHandle From();
    // Jumps at once to `value` and tweens from there to the end value. Floats serve float,
    // integer, fade and fill tweens; vectors the matching positions, rotations and scales.
    TweenHandle From(float value);
    TweenHandle From(const glm::vec2& value);
    TweenHandle From(const glm::vec3& value);
    TweenHandle From(const Color& value);

    // After every write of the value.
    TweenHandle OnUpdate(std::function<void()> callback);
    // At the end of each loop, the last one included; endless tweens call it at every loop end.
    TweenHandle OnStepComplete(std::function<void()> callback);
    // Once, when the last loop ends. Not called when the tween is killed or its owner destroyed.
    TweenHandle OnComplete(std::function<void()> callback);

    // Stops the tween. With `complete` it first jumps to its final value (the end of the
    // current loop for endless tweens) and runs its complete callback.
    void Kill(bool complete = false);
    // Started or waiting for its delay, and not yet finished, killed or gone with its owner.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenService;
    TweenHandle(TweenService* service, uint32_t slot, uint32_t generation);
    // The tween's index in its service, or -1.
    int Index() const;
    TweenHandle FromValue(const glm::vec4& value);
    // Runs `edit(data, callbacks)` on the live tween, if any.
    template <class Fn> TweenHandle Edit(Fn&& edit);

    Handle<TweenService> service_;  // the scene's tween service; empty once the scene is gone
    uint32_t slot_ = 0;             // the tween's slot in that service
    uint32_t generation_ = 0;       // the slot's generation when the tween was made
};

}  // namespace tt
