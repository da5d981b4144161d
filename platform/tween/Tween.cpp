/*
 * Turns each Tween call into a TweenData record, plus callbacks where needed, and hands it to the
 * TweenService of the owner's scene. Calls that move, turn, scale or shake an object name a
 * TweenKind; the rest go through Accessor or PlainValue, which carry every value type as a vec4
 * and convert it in small lambdas. Both routes meet in Make, which fills the common fields, and in
 * Start, which adds the tween. The default ease is the only state kept here.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/tween/TweenService.h"

namespace tt {
namespace {

// Shared by all scenes. Make copies it into each new tween, so a later change leaves existing
// tweens as they are.
Ease g_defaultEase = Ease::OutQuad;

// Bits of TweenData::axes; 0b111, the default in Transform, selects all three.
constexpr uint8_t kAxisX = 0b001;
constexpr uint8_t kAxisY = 0b010;
constexpr uint8_t kAxisZ = 0b100;

TweenData Make(GameObject* owner, TweenKind kind, const glm::vec4& target, float duration) {
    TweenData d;
    d.owner = Handle<GameObject>(owner);
    d.kind = kind;
    d.target = target;
    // A negative duration becomes 0.
    d.duration = std::max(0.0f, duration);
    d.ease = g_defaultEase;
    // Must follow the ease, since the parameters depend on it: OutElastic gets {1, 0.3}, OutQuad
    // {1.70158, 0}.
    d.easeParams = DefaultEaseParams(d.ease);
    return d;
}

TweenHandle Start(GameObject* owner, TweenData data, TweenCallbacks callbacks = {}) {
    // The one null check for every starter: a null owner adds no tween and gives back a default
    // handle. It has to come before the scene is looked up through the owner.
    if (!owner) return {};
    return owner->scene().Service<TweenService>().Add(std::move(data), std::move(callbacks));
}

TweenHandle Transform(GameObject* object, TweenKind kind, const glm::vec3& to, float duration, uint8_t axes = 0b111) {
    TweenData d = Make(object, kind, glm::vec4(to, 0.0f), duration);
    d.axes = axes;
    return Start(object, std::move(d));
}

// The value is copied to all three components and the mask tells which one counts, so MoveY to 5
// sends (5, 5, 5) with axes 0b010.
TweenHandle OneAxis(GameObject* object, TweenKind kind, float to, float duration, uint8_t axis) {
    return Transform(object, kind, glm::vec3(to), duration, axis);
}

TweenHandle Turn(GameObject* object, TweenKind kind, const glm::vec3& euler, float duration, RotateMode mode) {
    TweenData d = Make(object, kind, glm::vec4(euler, 0.0f), duration);
    d.rotateMode = mode;
    return Start(object, std::move(d));
}

// The strength travels twice, as the tween's target and inside the shake settings along with
// vibrato, randomness and fadeOut.
TweenHandle Shake(GameObject* object, TweenKind kind, float duration, const glm::vec3& strength, int vibrato,
                  float randomness, bool fadeOut) {
    TweenCallbacks cb;
    // Filled by position, so this order has to match the order of the fields.
    cb.shake = {strength, vibrato, randomness, fadeOut};
    return Start(object, Make(object, kind, glm::vec4(strength, 0.0f), duration), std::move(cb));
}

// For values that live outside the tween system: get reads the current value and set receives each
// new one. Both are moved into the callbacks, so whatever they capture must stay valid for as long
// as the tween may call them.
TweenHandle Accessor(GameObject* owner, const glm::vec4& to, float duration, std::function<glm::vec4()> get,
                     std::function<void(const glm::vec4&)> set) {
    TweenCallbacks cb;
    cb.get = std::move(get);
    cb.set = std::move(set);
    return Start(owner, Make(owner, TweenKind::Accessor, to, duration), std::move(cb));
}

// Like Accessor, but the start value is known up front. hasFrom marks `from` as given, and no
// getter is set, so this flag must stay set for such a tween.
TweenHandle PlainValue(GameObject* owner, float from, float to, float duration, std::function<void(const glm::vec4&)> set) {
    TweenData d = Make(owner, TweenKind::Accessor, glm::vec4(to), duration);
    d.from = glm::vec4(from);
    d.hasFrom = true;
    TweenCallbacks cb;
    cb.set = std::move(set);
    return Start(owner, std::move(d), std::move(cb));
}

// Rounds to nearest, with halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would
// cut 9.99 down to 9.
int Rounded(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Move and its one-axis forms use the Position kind, the LocalMove family LocalPosition; the paths
// are otherwise the same.
TweenHandle Tween::Move(GameObject* o, const glm::vec3& to, float d) { return Transform(o, TweenKind::Position, to, d); }
TweenHandle Tween::MoveX(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::Position, to, d, kAxisX); }
TweenHandle Tween::MoveY(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::Position, to, d, kAxisY); }
TweenHandle Tween::MoveZ(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::Position, to, d, kAxisZ); }
TweenHandle Tween::LocalMove(GameObject* o, const glm::vec3& to, float d) {
    return Transform(o, TweenKind::LocalPosition, to, d);
}
TweenHandle Tween::LocalMoveX(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::LocalPosition, to, d, kAxisX); }
TweenHandle Tween::LocalMoveY(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::LocalPosition, to, d, kAxisY); }
TweenHandle Tween::LocalMoveZ(GameObject* o, float to, float d) { return OneAxis(o, TweenKind::LocalPosition, to, d, kAxisZ); }

// The angles are passed on unchanged, with the mode stored beside them; nothing is converted to a
// quaternion here.
TweenHandle Tween::Rotate(GameObject* o, const glm::vec3& euler, float d, RotateMode mode) {
    return Turn(o, TweenKind::Rotation, euler, d, mode);
}
TweenHandle Tween::LocalRotate(GameObject* o, const glm::vec3& euler, float d, RotateMode mode) {
    return Turn(o, TweenKind::LocalRotation, euler, d, mode);
}

TweenHandle Tween::Scale(GameObject* o, const glm::vec3& to, float d) { return Transform(o, TweenKind::Scale, to, d); }
// One factor for all three axes, so the object keeps its proportions if it started with them.
TweenHandle Tween::Scale(GameObject* o, float uniform, float d) { return Transform(o, TweenKind::Scale, glm::vec3(uniform), d); }

// A single strength shakes all three axes equally. Use the vector overload to hold an axis still
// by giving it strength 0.
TweenHandle Tween::ShakePosition(GameObject* o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(o, TweenKind::ShakePosition, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakePosition(GameObject* o, float d, const glm::vec3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(o, TweenKind::ShakePosition, d, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeScale(GameObject* o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(o, TweenKind::ShakeScale, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeScale(GameObject* o, float d, const glm::vec3& strength, int vibrato, float randomness,
                              bool fadeOut) {
    return Shake(o, TweenKind::ShakeScale, d, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeRotation(GameObject* o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(o, TweenKind::ShakeRotation, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeRotation(GameObject* o, float d, const glm::vec3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(o, TweenKind::ShakeRotation, d, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tween::Float(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                         float duration) {
    // The scalar is copied into all four components, but only x is read back.
    return Accessor(
        owner, glm::vec4(to), duration, [get = std::move(get)] { return glm::vec4(get()); },
        [set = std::move(set)](const glm::vec4& v) { set(v.x); });
}

// The tween runs in floating point and rounds only when it calls set, so set can receive the same
// integer several times in a row.
TweenHandle Tween::Int(GameObject* owner, std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return Accessor(
        owner, glm::vec4(static_cast<float>(to)), duration,
        [get = std::move(get)] { return glm::vec4(static_cast<float>(get())); },
        [set = std::move(set)](const glm::vec4& v) { set(Rounded(v.x)); });
}

TweenHandle Tween::Vec2(GameObject* owner, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                        const glm::vec2& to, float duration) {
    // The unused components are 0 in both the target and the value read, so they have nothing to
    // animate.
    return Accessor(
        owner, glm::vec4(to, 0.0f, 0.0f), duration, [get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f); },
        [set = std::move(set)](const glm::vec4& v) { set(glm::vec2(v)); });
}

TweenHandle Tween::Vec3(GameObject* owner, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                        const glm::vec3& to, float duration) {
    return Accessor(
        owner, glm::vec4(to, 0.0f), duration, [get = std::move(get)] { return glm::vec4(get(), 0.0f); },
        [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); });
}

TweenHandle Tween::Color(GameObject* owner, std::function<tt::Color()> get, std::function<void(const tt::Color&)> set,
                         const tt::Color& to, float duration) {
    // All four channels are tweened, alpha included; Fade is the one that leaves the colour
    // channels alone.
    return Accessor(
        owner, to.vec(), duration, [get = std::move(get)] { return get().vec(); },
        [set = std::move(set)](const glm::vec4& v) { set(tt::Color::FromVec(v)); });
}

TweenHandle Tween::Fade(GameObject* owner, std::function<tt::Color()> get, std::function<void(const tt::Color&)> set,
                        float alpha, float duration) {
    // Both lambdas need the getter, the first to read the starting alpha and the second to read
    // the whole colour, so they share one copy.
    auto read = std::make_shared<std::function<tt::Color()>>(std::move(get));
    return Accessor(
        owner, glm::vec4(alpha), duration, [read] { return glm::vec4((*read)().a); },
        [read, set = std::move(set)](const glm::vec4& v) {
            // Reads the colour afresh on each update and replaces only its alpha. Changes made to
            // red, green or blue while the fade runs are therefore kept, not overwritten with old
            // values.
            tt::Color c = (*read)();
            c.a = v.x;
            set(c);
        });
}

// Needs no getter because the caller gives both ends. The owner still matters: a null one means
// onValue is never called.
TweenHandle Tween::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return PlainValue(owner, from, to, duration, [fn = std::move(onValue)](const glm::vec4& v) { fn(v.x); });
}

// Value for whole numbers: from 0 to 10, an eased 3.6 is reported as 4.
TweenHandle Tween::Count(GameObject* owner, int from, int to, float duration, std::function<void(int)> onValue) {
    return PlainValue(owner, static_cast<float>(from), static_cast<float>(to), duration,
                      [fn = std::move(onValue)](const glm::vec4& v) { fn(Rounded(v.x)); });
}

// Reaches only tweens made afterwards. The matching parameters are looked up in Make, so they need
// no setting here.
void Tweens::SetDefaultEase(Ease ease) { g_defaultEase = ease; }
Ease Tweens::DefaultEase() { return g_defaultEase; }

}  // namespace tt
