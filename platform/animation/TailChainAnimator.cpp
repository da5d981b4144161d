/*
 * Simulates a chain of bones in world space and writes it back as local rotations, offsets and
 * scales. The rest pose is captured once, on first need, and later calls build on it. An
 * evaluation first picks up newly animated rotations, then walks from root to tip, placing the
 * next bone before turning the current one toward it, and last rewrites offsets and scales if the
 * length settings changed. The length setters take the same path with a zero time step.
 */
#include "platform/animation/TailChainAnimator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/animation/AnimationService.h"
#include "platform/animation/PoseMath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tt {
namespace {
constexpr float kReferenceRate = 60.0f; // reaction speed and inertia are given per 1/60 s
constexpr float kTiny = 1e-6f;
}  // namespace

void TailChainAnimator::Reflect(Fields<TailChainAnimator>& f) {
    f.Field("rootBone", &TailChainAnimator::rootBone)
        .Field("bones", &TailChainAnimator::bones)
        .Field("lengthMultiplier", &TailChainAnimator::lengthMultiplier_)
        .Field("reactionSpeed", &TailChainAnimator::reactionSpeed)
        .Field("inertia", &TailChainAnimator::inertia)
        .Field("useLengthCurve", &TailChainAnimator::useLengthCurve)
        .Field("animatePhysics", &TailChainAnimator::animatePhysics)
        .Field("widthFollowsLength", &TailChainAnimator::widthFollowsLength)
        .Field("swayAmplitude", &TailChainAnimator::swayAmplitude)
        .Field("swayFrequency", &TailChainAnimator::swayFrequency)
        .Field("swayWavelength", &TailChainAnimator::swayWavelength)
        .Field("swayAxis", &TailChainAnimator::swayAxis);
}

void TailChainAnimator::SetLengthMultiplier(float multiplier) {
    lengthMultiplier_ = std::max(0.0f, multiplier);
    Refresh();
}

void TailChainAnimator::SetUseLengthCurve(bool on) {
    useLengthCurve = on;
    Refresh();
}

const std::vector<GameObject*>& TailChainAnimator::Bones() {
    Build();
    return boneObjects_;
}

GameObject* TailChainAnimator::EndBone() {
    Build();
    return boneObjects_.empty() ? nullptr : boneObjects_.back();
}

// ---------------------------------------------------------------- the chain and its rest pose

bool TailChainAnimator::Build() {
    // The first search is final: an empty chain stays empty and is not looked for again.
    if (built_) return !chain_.empty();
    built_ = true;
    std::vector<GameObject*> objects;
    if (!bones.empty()) {
        for (auto& handle : bones) {
            GameObject* bone = handle.Get();
            // The first listed bone has no predecessor to check. When a later one fails, the bones
            // accepted before it still form the chain.
            if (!bone || (!objects.empty() && bone->parent() != objects.back())) {
                Log::Error("TailChainAnimator on " + gameObject()->Path() +
                           ": each listed bone must be a child of the one before; the chain stops at bone " +
                           std::to_string(objects.size()));
                break;
            }
            objects.push_back(bone);
        }
    } else {
        GameObject* bone = rootBone ? rootBone.Get() : gameObject();
        for (; bone; bone = bone->childCount() > 0 ? bone->GetChild(0) : nullptr) objects.push_back(bone);
    }

    chain_.clear();
    glm::vec3 chainScale(1.0f);
    for (size_t i = 0; i < objects.size(); ++i) {
        Bone b;
        b.object = objects[i];
        b.restOffset = objects[i]->localPosition();
        // Starting both equal makes the first evaluation see an unchanged bone and keep this
        // rotation as its pose.
        b.input = b.written = objects[i]->localRotation();
        b.restScale = objects[i]->localScale();
        // chainScale here still excludes this bone's own scale, which does not affect its own
        // offset, so the multiplication must come after. Scale from above the root is left out and
        // enters in Evaluate.
        if (i > 0) b.restLength = glm::length(chainScale * b.restOffset);
        chainScale *= b.restScale;
        b.chainScale = chainScale;
        chain_.push_back(b);
    }
    boneObjects_ = objects;

    // Length-curve weights: falling from 1.5 to 0.5 along the chain, normalised over the rest
    // lengths so the whole chain grows by exactly the multiplier.
    size_t segments = chain_.size() > 1 ? chain_.size() - 1 : 0;
    float restSum = 0.0f, weightedSum = 0.0f;
    for (size_t k = 0; k < segments; ++k) {
        Bone& b = chain_[k + 1];
        b.curveWeight = 1.5f - (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
        restSum += b.restLength;
        weightedSum += b.curveWeight * b.restLength;
    }
    // Two segments start at weights 1.25 and 0.75. With rest lengths 3 and 1 the sums are 4 and
    // 4.5, so the weights become 1.11 and 0.67; at multiplier 2 the growth is 3.33 + 0.67 = 4,
    // exactly the rest length again.
    if (weightedSum > kTiny)
        for (size_t k = 0; k < segments; ++k) chain_[k + 1].curveWeight *= restSum / weightedSum;

    // Segment meshes: the other direct children of every bone that has a segment after it.
    decorations_.clear();
    for (size_t i = 0; i + 1 < chain_.size(); ++i) {
        glm::vec3 offset = chain_[i + 1].restOffset;
        // A zero offset has no direction to normalise, so the children of that bone are left
        // unstretched.
        if (glm::length(offset) < kTiny) continue;
        glm::vec3 axis = glm::normalize(offset);
        GameObject* bone = objects[i];
        for (size_t c = 0; c < bone->childCount(); ++c) {
            GameObject* child = bone->GetChild(c);
            if (child == objects[i + 1]) continue;
            Decoration d;
            d.object = child;
            d.bone = i;
            d.restPosition = child->localPosition();
            d.restScale = child->localScale();
            d.axis = axis;
            // Brings the segment direction into the child's own frame, because scale applies along
            // local axes. The sign is dropped since stretching works both ways: (0.2, 0.1, -0.97)
            // picks axis 2.
            glm::vec3 own = glm::abs(glm::inverse(child->localRotation()) * axis);
            d.scaleAxis = own.x >= own.y && own.x >= own.z ? 0 : (own.y >= own.z ? 1 : 2);
            decorations_.push_back(d);
        }
    }
    // Makes the next evaluation place the bones at their targets and write all offsets and scales.
    simulated_ = false;
    scalesWritten_ = false;
    return !chain_.empty();
}

// How much segment `bone` (the one ending at that bone) is lengthened.
float TailChainAnimator::SegmentFactor(size_t bone) const {
    float length = lengthMultiplier_;
    // At multiplier 2.5 a segment of weight 1.25 gets 1 + 1.5 * 1.25 = 2.875; without the curve it
    // gets 2.5.
    if (!useLengthCurve || length <= 1.0f) return length;
    return 1.0f + (length - 1.0f) * chain_[bone].curveWeight;
}

// The cross-section scale: 0 hides the tail, 1 at the model's length, C1-continuous there.
float TailChainAnimator::WidthFactor() const {
    float length = lengthMultiplier_;
    float follow = std::clamp(widthFollowsLength, 0.0f, 1.0f);
    // Must precede the power: with follow at 0, pow(0, 0) is 1 and the tail would stay visible.
    // With follow at 0.5, length 0.25 gives width 0.5 and length 3 gives 2.
    if (length <= 0.0f) return 0.0f;
    if (length < 1.0f) return std::pow(length, follow);
    return 1.0f + (length - 1.0f) * follow;
}

// Offsets and scales of the bones and their segment meshes for the current length.
void TailChainAnimator::WriteScales(float width) {
    // The root's scale carries down to the whole chain, so offsets are divided by the width to
    // cancel it. At length 4 and width 2.5 an offset grows by 1.6, and 1.6 * 2.5 is the wanted 4.
    // The floor avoids dividing by zero for a hidden tail.
    const float safeWidth = std::max(width, kTiny);
    for (size_t i = 0; i < chain_.size(); ++i) {
        GameObject* bone = chain_[i].object.Get();
        if (i == 0)
            bone->SetLocalScale(chain_[i].restScale * width);
        else
            bone->SetLocalPosition(chain_[i].restOffset * (SegmentFactor(i) / safeWidth));
    }
    for (auto& d : decorations_) {
        GameObject* object = d.object.Get();
        if (!object) continue;
        float stretch = width > kTiny ? SegmentFactor(d.bone + 1) / width : 1.0f;
        // Only the part of the position along the segment is stretched; the sideways part stays. A
        // mesh 0.5 along the axis with stretch 1.6 moves by 0.3 to 0.8.
        object->SetLocalPosition(d.restPosition + d.axis * ((stretch - 1.0f) * glm::dot(d.restPosition, d.axis)));
        glm::vec3 scale = d.restScale;
        scale[d.scaleAxis] *= stretch;
        object->SetLocalScale(scale);
    }
}

// ---------------------------------------------------------------- evaluation

void TailChainAnimator::Evaluate(float dt) {
    if (!Build()) return;
    // Rotations written since the last evaluation are the animated pose to follow.
    for (auto& b : chain_) {
        GameObject* bone = b.object.Get();
        if (!bone) return;  // the model is being taken apart
        // A rotation still equal to what the chain wrote was not animated, so the earlier input
        // stands. Taking it as the pose would feed the simulated bend back into itself.
        if (bone->localRotation() != b.written) b.input = bone->localRotation();
    }

    GameObject* root = chain_.front().object.Get();
    GameObject* parent = root->parent();
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Read before the next line overwrites it: the first segment's old direction needs the root's
    // old position.
    glm::vec3 parentBefore = chain_.front().position;  // where the previous bone was last time
    chain_.front().position = chain_.front().previous = root->position();

    // Per-step shares turned into shares of this step's length.
    float speed = std::clamp(reactionSpeed, 0.0f, 1.0f);
    // With no time passing, follow is 0 unless the speed is 1, and keep is 0, so a re-pose neither
    // drifts toward the target nor coasts.
    float follow = speed >= 1.0f ? 1.0f : 0.0f;
    float keep = 0.0f;
    if (dt > 0.0f) {
        float steps = dt * kReferenceRate;
        // The remaining distance shrinks by the same factor per reference step, whatever the frame
        // rate. At speed 0.5 and dt 1/30 there are 2 steps, so follow is 1 - 0.25 = 0.75, as two
        // steps of 1/60 would give.
        if (speed < 1.0f) follow = 1.0f - std::pow(1.0f - speed, steps);
        // The last motion was measured over the previous step; carry it over this one.
        if (previousDt_ > 0.0f)
            keep = std::pow(std::clamp(inertia, 0.0f, 1.0f), steps) * std::min(dt / previousDt_, 2.0f);
        swayTime_ += dt;
    }

    const size_t count = chain_.size();
    const bool swaying = swayAmplitude != 0.0f && glm::dot(swayAxis, swayAxis) > kTiny && count > 1;
    const glm::vec3 axis = swaying ? glm::normalize(swayAxis) : glm::vec3(1, 0, 0);
    // Turns add up down the chain, so each bone takes a share: 30 degrees over 7 bones is 5 each.
    // The lower bound of 1 avoids dividing by zero for a single bone.
    const float perBone = glm::radians(swayAmplitude) / static_cast<float>(std::max<size_t>(1, count - 1));
    const float wavelength = std::max(swayWavelength, 0.01f) * static_cast<float>(count);

    glm::quat parentOut = parentRotation;
    for (size_t i = 0; i < count; ++i) {
        Bone& b = chain_[i];
        glm::quat local = b.input;
        if (swaying) {
            // Later bones lag, so the wave runs from root to tip. With 10 bones and wavelength 1,
            // bone 5 is half a beat behind the root.
            float phase = swayFrequency * swayTime_ - static_cast<float>(i) / wavelength;
            local = local * glm::angleAxis(perBone * std::sin(glm::two_pi<float>() * phase), axis);
        }
        // Built on the parent's simulated rotation, not its animated one, so a bend carries on to
        // the bones after it.
        glm::quat worldIn = parentOut * local;
        glm::quat worldOut = worldIn;
        if (i + 1 < count) {
            Bone& next = chain_[i + 1];
            // Width is absent here because WriteScales cancels it out of the segment lengths.
            glm::vec3 target =
                b.position + worldIn * (parentScale * b.chainScale * next.restOffset * SegmentFactor(i + 1));
            glm::vec3 rest = target - b.position;
            float length = glm::length(rest);
            const glm::vec3 before = next.position;
            const glm::vec3 segmentBefore = before - parentBefore;
            if (!simulated_ || glm::length(segmentBefore) <= kTiny) {
                // No shape to keep (first evaluation, or a tail grown back from nothing).
                next.position = next.previous = target;
            } else {
                glm::vec3 p;
                if (dt > 0.0f) {
                    // Follow the leader: the bone stays where it was, plus what it keeps of its motion.
                    p = before + (before - next.previous) * keep;
                    next.previous = before;
                } else {
                    // A re-pose keeps each segment's direction and gives it its new length.
                    p = b.position + segmentBefore * (length / glm::length(segmentBefore));
                }
                p += (target - p) * follow;
                // Inertia and following change the distance to the parent, so the bone is pulled
                // back onto its segment's length. If it landed on the parent there is no direction
                // left, and the target is used.
                glm::vec3 reach = p - b.position;
                float distance = glm::length(reach);
                p = distance > kTiny ? b.position + reach * (length / distance) : target;
                if (dt <= 0.0f) next.previous += p - before;  // a re-pose adds no motion
                next.position = p;
            }
            // Both ends of the next segment's old direction must come from the same earlier
            // moment, so the old position is passed on, not the new one.
            parentBefore = before;
            glm::vec3 now = next.position - b.position;
            float nowLength = glm::length(now);
            // Turns the bone by the angle between where its child would rest and where it now is.
            // The last bone has no child and keeps its posed rotation.
            if (length > kTiny && nowLength > kTiny) worldOut = FromToRotation(rest / length, now / nowLength) * worldIn;
        }
        // For unit quaternions the conjugate is the inverse, so this expresses the world rotation
        // relative to the simulated parent.
        b.object->SetLocalRotation(glm::conjugate(parentOut) * worldOut);
        // Read back from the bone, so the exact comparison in the next evaluation uses the value
        // as stored.
        b.written = b.object->localRotation();
        parentOut = worldOut;
    }
    simulated_ = true;
    // A re-pose leaves this alone, so the motion kept for the next real step is still measured
    // against the right duration.
    if (dt > 0.0f) previousDt_ = dt;
    // Offsets and scales change only with the length settings.
    const glm::vec3 scaleSettings(lengthMultiplier_, WidthFactor(), useLengthCurve ? 1.0f : 0.0f);
    if (!scalesWritten_ || scaleSettings != writtenScaleSettings_) {
        WriteScales(scaleSettings.y);
        writtenScaleSettings_ = scaleSettings;
        scalesWritten_ = true;
    }
}

// ---------------------------------------------------------------- moments

void TailChainAnimator::OnEnable() { scene().Service<AnimationService>().Add(this); }

void TailChainAnimator::OnDisable() {
    // The lookup may find no service, in which case there is nothing to leave.
    if (auto* service = scene().FindService<AnimationService>()) service->Remove(this);
}

}  // namespace tt
