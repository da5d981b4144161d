// Tween: the one-line way to start a tween, and Tweens: the library's global settings.
//   Tween::Move(icon, coins->position(), 0.6f).From(start).SetDelay(0.1f).OnComplete([=] { ... });
//   Tween::Scale(slot, 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
//   Tween::Rotate(light, {0, 0, 45}, 5.0f).From(glm::vec3(0, 0, -45)).SetLoops(-1, LoopType::Yoyo);
//   Tween::LocalRotate(wheel, {0, 0, 360}, 2.0f, RotateMode::FullAngle).SetEase(Ease::Linear);
//   Tween::ShakeScale(model, 0.8f, 1.2f, 20, 90.0f, true);
//   Tween::Float(owner, [rig] { return rig->weight; }, [rig](float w) { rig->weight = w; }, 1.0f, 0.3f);
//   Tween::Value(owner, 0.4f, 3.4f, 1.6f, [tail](float len) { tail->lengthMultiplier = len; });
// Every tween belongs to an owner object (the object it animates, or for getter/setter tweens
// the object whose state the getter and setter reach) and runs in that object's scene; it stops
// silently when the owner is destroyed. A null owner makes no tween and returns an empty handle.
// A tween starts on the next tween pass (the same frame when made before it); unless it has a
// From value it reads its start value then, after its delay. Where no easing is set the global
// default applies (OutQuad unless changed), shakes included.
// Depends on: TweenService, TweenHandle, Ease, Shake, core.
#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTypes.h"

namespace tt {

class Tween {
public:
    Tween() = delete;

    // --- transforms ---
    static TweenHandle Move(GameObject* object, const glm::vec3& to, float duration);
    static TweenHandle MoveX(GameObject* object, float to, float duration);
    static TweenHandle MoveY(GameObject* object, float to, float duration);
    static TweenHandle MoveZ(GameObject* object, float to, float duration);
    static TweenHandle LocalMove(GameObject* object, const glm::vec3& to, float duration);
    static TweenHandle LocalMoveX(GameObject* object, float to, float duration);
    static TweenHandle LocalMoveY(GameObject* object, float to, float duration);
    static TweenHandle LocalMoveZ(GameObject* object, float to, float duration);
    // Euler angles in degrees. Relative rotations turn by the given angles from the start.
    static TweenHandle Rotate(GameObject* object, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(GameObject* object, const glm::vec3& euler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale, per axis or uniform.
    static TweenHandle Scale(GameObject* object, const glm::vec3& to, float duration);
    static TweenHandle Scale(GameObject* object, float uniform, float duration);

    // --- shakes (see Shake.h); they act on local position, scale and Euler angles ---
    static TweenHandle ShakePosition(GameObject* object, float duration, float strength = 1.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakePosition(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(GameObject* object, float duration, float strength = 1.0f, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    // Strength in degrees.
    static TweenHandle ShakeRotation(GameObject* object, float duration, float strength = 90.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);

    // --- any property, through a getter and a setter ---
    static TweenHandle Float(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                             float duration);
    // Counted through a float and rounded to the nearest integer on every write.
    static TweenHandle Int(GameObject* owner, std::function<int()> get, std::function<void(int)> set, int to,
                           float duration);
    // For example a UI rectangle's anchored position.
    static TweenHandle Vec2(GameObject* owner, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                            const glm::vec2& to, float duration);
    static TweenHandle Vec3(GameObject* owner, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                            const glm::vec3& to, float duration);
    // The colour of an image, label or material.
    static TweenHandle Color(GameObject* owner, std::function<tt::Color()> get, std::function<void(const tt::Color&)> set,
                             const tt::Color& to, float duration);
    // Only the alpha of a colour; the other channels stay as they are at each write.
    static TweenHandle Fade(GameObject* owner, std::function<tt::Color()> get, std::function<void(const tt::Color&)> set,
                            float alpha, float duration);

    // --- plain values handed to a callback ---
    static TweenHandle Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onValue);
    // Counted through a float, rounded to the nearest integer.
    static TweenHandle Count(GameObject* owner, int from, int to, float duration, std::function<void(int)> onValue);
};

class Tweens {
public:
    Tweens() = delete;
    // The easing of tweens created from now on that set none; OutQuad at start-up.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
};

}  // namespace tt
