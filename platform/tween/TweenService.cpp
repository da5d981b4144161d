/*
 * Runs the scene's tweens: each pass counts down delays, fixes the start and change of a tween as
 * it begins, settles the loops that end within the step and writes the eased value to the object
 * or setter. Tween data and callbacks sit in two parallel vectors that must keep the same order,
 * and slots map handles to the shifting indices. Game callbacks can add tweens in the middle of a
 * step, so code after one must index again. Finished and killed tweens are only marked dead; they
 * are removed at the end of a pass.
 */
#include "platform/tween/TweenService.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "platform/core/Time.h"
#include "platform/tween/TweenHandle.h"

namespace tt {
namespace {

// More loop ends than this in one frame means a tiny duration; the rest waits for later frames.
constexpr int kMaxLoopsPerPass = 1000;

bool IsShake(TweenKind kind) {
    return kind == TweenKind::ShakePosition || kind == TweenKind::ShakeScale || kind == TweenKind::ShakeRotation;
}

bool IsRotation(TweenKind kind) { return kind == TweenKind::Rotation || kind == TweenKind::LocalRotation; }

// The same turn within (-180, 180] degrees.
float ShortestTurn(float degrees) {
    // fmod keeps the sign and leaves d between -360 and 360, so one correction is enough: -340
    // becomes 20, 270 becomes -90 and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// `value` on the axes the tween writes, `current` elsewhere.
glm::vec3 OnAxes(const glm::vec3& current, const glm::vec4& value, uint8_t axes) {
    glm::vec3 out = current;
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) out[i] = value[i];
    return out;
}

}  // namespace

TweenService::~TweenService() { life_->alive = false; }

void TweenService::OnTweens(Scene&, float dt) { Advance(dt, Time::unscaledDeltaTime); }

TweenHandle TweenService::Add(TweenData data, TweenCallbacks callbacks) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    data.slot = slot;
    data.hasUpdate = static_cast<bool>(callbacks.onUpdate);
    data.hasStep = static_cast<bool>(callbacks.onStepComplete);
    // Taken before the push, so it is the index the new tween is about to get.
    slots_[slot].index = static_cast<uint32_t>(tweens_.size());
    tweens_.push_back(std::move(data));
    if (spare_.empty()) {
        callbacks_.push_back(std::make_unique<TweenCallbacks>(std::move(callbacks)));
    } else {
        *spare_.back() = std::move(callbacks);
        callbacks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    return TweenHandle(this, slot, slots_[slot].generation);
}

size_t TweenService::activeCount() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += t.dead ? 0 : 1;
    return n;
}

int TweenService::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return -1;
    uint32_t index = slots_[slot].index;
    // A dead tween keeps its slot and generation until Compact runs, so its flag has to rule it
    // out here.
    if (index >= tweens_.size() || tweens_[index].slot != slot || tweens_[index].dead) return -1;
    return static_cast<int>(index);
}

bool TweenService::OwnerGone(size_t index) const {
    const GameObject* owner = tweens_[index].owner.Get();
    // A requested destruction already counts as gone, although the object still exists.
    return !owner || owner->destroyPending();
}

void TweenService::Advance(float scaledDt, float unscaledDt) {
    advancing_ = true;
    // Tweens added by callbacks during the pass land past `count` and start on the next pass.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenData& t = tweens_[i];
        if (t.dead) continue;
        if (OwnerGone(i)) {
            t.dead = true;
            anyDead_ = true;
            continue;
        }
        Step(i, t.unscaled ? unscaledDt : scaledDt);
    }
    advancing_ = false;
    if (anyDead_) Compact();
}

// Callbacks and setters may add tweens, which moves `tweens_`: every access goes through the index.
void TweenService::Step(size_t i, float dt) {
    if (!tweens_[i].started) {
        TweenData& t = tweens_[i];
        t.delay -= dt;
        if (t.delay > 0.0f) return;
        // The part of the step beyond the delay counts as playing time: with 0.1 s left and a step
        // of 0.16 s, the tween begins 0.06 s in.
        dt = -t.delay;
        t.delay = 0.0f;
        Begin(i);
    }
    TweenCallbacks& cb = *callbacks_[i];
    tweens_[i].elapsed += dt;
    // Settles each loop that ends in this step. With a duration of 0.5 s and 1.2 s elapsed, two
    // loops end here and 0.2 s remains, so the write after the loop is at normalised time 0.4.
    for (int passes = 1; tweens_[i].elapsed >= tweens_[i].duration; ++passes) {
        const int loop = tweens_[i].completedLoops++;
        Write(i, Progress(tweens_[i], loop, 1.0f));
        const TweenData& t = tweens_[i];
        if (t.loops >= 0 && t.completedLoops >= t.loops) {
            // Marked dead before the callbacks run, so a handle used inside them finds nothing and
            // cannot finish the tween twice.
            tweens_[i].dead = true;
            anyDead_ = true;
            if (t.hasUpdate) cb.onUpdate();
            if (tweens_[i].hasStep) cb.onStepComplete();
            if (cb.onComplete) cb.onComplete();
            return;
        }
        TweenData& next = tweens_[i];
        next.elapsed -= next.duration;
        if (next.loopType == LoopType::Incremental) next.start += next.change;
        if (next.hasStep) {
            cb.onStepComplete();
            // A kill from the callback only sets the flag; without this return the tween would
            // write once more.
            if (tweens_[i].dead) return;
        }
        // A zero duration keeps the loop condition true, so an endless tween would never get out;
        // it ends one loop per pass instead.
        if (tweens_[i].duration <= 0.0f || passes >= kMaxLoopsPerPass) {
            tweens_[i].elapsed = 0.0f;
            break;
        }
    }
    const TweenData& t = tweens_[i];
    Write(i, Progress(t, t.completedLoops, t.duration > 0.0f ? t.elapsed / t.duration : 1.0f));
    if (tweens_[i].hasUpdate) cb.onUpdate();
}

void TweenService::Begin(size_t i) {
    const bool shake = IsShake(tweens_[i].kind);
    // Read before taking a reference: a getter is game code and may add tweens.
    const glm::vec4 start = (shake || !tweens_[i].hasFrom) ? Read(i) : tweens_[i].from;
    TweenData& t = tweens_[i];
    t.started = true;
    t.start = start;
    if (shake) {
        TweenCallbacks& cb = *callbacks_[i];
        t.change = glm::vec4(0.0f);
        cb.shakePath = ShakePath(t.duration, cb.shake);
        return;
    }
    const glm::vec4 end = t.relative ? start + t.target : t.target;
    t.change = end - start;
    // Fast turns take the short way round: from 350 to 10 degrees, the change of -340 becomes 20.
    // Relative and other turns keep their full change, so 360 degrees stays a whole turn instead
    // of shrinking to none.
    if (IsRotation(t.kind) && t.rotateMode == RotateMode::Fast && !t.relative)
        for (int a = 0; a < 3; ++a) t.change[a] = ShortestTurn(t.change[a]);
}

float TweenService::Progress(const TweenData& t, int loop, float normalised) const {
    // Loops count from 0, so the second one is the first to run back: at 0.25 it takes the curve
    // at 0.75, and it ends on the curve's value at 0.
    const bool backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    return Evaluate(t.ease, backwards ? 1.0f - normalised : normalised, t.easeParams);
}

glm::vec4 TweenService::Read(size_t i) const {
    const TweenData& t = tweens_[i];
    const GameObject* o = t.owner.Get();
    if (!o) return t.from;
    switch (t.kind) {
        case TweenKind::Position: return glm::vec4(o->position(), 0.0f);
        case TweenKind::LocalPosition:
        case TweenKind::ShakePosition: return glm::vec4(o->localPosition(), 0.0f);
        case TweenKind::Scale:
        case TweenKind::ShakeScale: return glm::vec4(o->localScale(), 0.0f);
        case TweenKind::Rotation: return glm::vec4(o->eulerAngles(), 0.0f);
        case TweenKind::LocalRotation:
        case TweenKind::ShakeRotation: return glm::vec4(o->localEulerAngles(), 0.0f);
        case TweenKind::Accessor: {
            const TweenCallbacks& cb = *callbacks_[i];
            // Without a getter, the stored `from` serves as the start value.
            return cb.get ? cb.get() : t.from;
        }
    }
    return t.from;
}

void TweenService::Write(size_t i, float easedProgress) {
    const TweenData& t = tweens_[i];
    if (!IsShake(t.kind)) {
        WriteValue(i, t.start + t.change * easedProgress);
        return;
    }
    GameObject* o = t.owner.Get();
    if (!o) return;
    const glm::vec3 rest(t.start);
    // The offset is added to the value read at the start, not to the current one, so offsets do
    // not pile up from frame to frame.
    const glm::vec3 offset = callbacks_[i]->shakePath.At(easedProgress);
    switch (t.kind) {
        case TweenKind::ShakePosition: o->SetLocalPosition(rest + offset); break;
        case TweenKind::ShakeScale: o->SetLocalScale(rest + offset); break;
        default: o->SetLocalEulerAngles(rest + offset); break;
    }
}

void TweenService::WriteValue(size_t i, const glm::vec4& value) {
    const TweenData& t = tweens_[i];
    GameObject* o = t.owner.Get();
    if (!o) return;
    // With a partial mask the other axes are read anew on every write, so a tween on x (0b001)
    // leaves y free for another tween.
    const bool allAxes = t.axes == 0b111;
    switch (t.kind) {
        case TweenKind::Position: o->SetPosition(allAxes ? glm::vec3(value) : OnAxes(o->position(), value, t.axes)); break;
        case TweenKind::LocalPosition:
            o->SetLocalPosition(allAxes ? glm::vec3(value) : OnAxes(o->localPosition(), value, t.axes));
            break;
        case TweenKind::Scale: o->SetLocalScale(allAxes ? glm::vec3(value) : OnAxes(o->localScale(), value, t.axes)); break;
        case TweenKind::Rotation: o->SetEulerAngles(glm::vec3(value)); break;
        case TweenKind::LocalRotation: o->SetLocalEulerAngles(glm::vec3(value)); break;
        case TweenKind::Accessor: {
            TweenCallbacks& cb = *callbacks_[i];
            if (cb.set) cb.set(value);
            break;
        }
        default: break;
    }
}

void TweenService::ApplyFrom(size_t i, const glm::vec4* value) {
    TweenData& t = tweens_[i];
    if (t.started || IsShake(t.kind)) return;
    if (value) {
        t.from = *value;
    } else {
        const glm::vec4 current = Read(i);
        TweenData& same = tweens_[i];  // Read may call a getter; re-read the tween afterwards
        // Swaps the ends: at 5 with target 2, the tween runs from 2 to 5, or from 7 to 5 when
        // relative. The new target is absolute, so the relative flag must be cleared after this.
        same.from = same.relative ? current + same.target : same.target;
        same.target = current;
        same.relative = false;
    }
    tweens_[i].hasFrom = true;
    // Written now and not at the start, so the object already shows this value during the delay.
    WriteValue(i, tweens_[i].from);
}

void TweenService::Kill(size_t i, bool complete) {
    if (tweens_[i].dead) return;
    tweens_[i].dead = true;
    anyDead_ = true;
    if (!complete || OwnerGone(i)) return;
    // A tween still in its delay has no start or change yet, and the final value needs both.
    if (!tweens_[i].started) Begin(i);
    TweenData& t = tweens_[i];
    const int lastLoop = t.loops < 0 ? t.completedLoops : t.loops - 1;
    // Skips the runs not yet played: with 4 loops, 1 done, start 10 and change 10, start moves to
    // 30, and a curve ending at 1 then gives 40.
    if (t.loopType == LoopType::Incremental) t.start += t.change * static_cast<float>(lastLoop - t.completedLoops);
    Write(i, Progress(t, lastLoop, 1.0f));
    TweenCallbacks& cb = *callbacks_[i];
    if (tweens_[i].hasUpdate) cb.onUpdate();
    if (cb.onComplete) cb.onComplete();
}

void TweenService::Compact() {
    size_t kept = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        if (tweens_[r].dead) {
            const uint32_t slot = tweens_[r].slot;
            // Old handles must stop matching before the slot goes to another tween.
            ++slots_[slot].generation;
            freeSlots_.push_back(slot);
            *callbacks_[r] = TweenCallbacks{};  // release what the callbacks hold now, not on reuse
            spare_.push_back(std::move(callbacks_[r]));
            continue;
        }
        if (kept != r) {
            tweens_[kept] = std::move(tweens_[r]);
            callbacks_[kept] = std::move(callbacks_[r]);
            // The slot must follow its tween or live handles would miss it: when the middle one of
            // three is dead, the third moves from index 2 to 1.
            slots_[tweens_[kept].slot].index = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    tweens_.resize(kept);
    callbacks_.resize(kept);
    anyDead_ = false;
}

}  // namespace tt
