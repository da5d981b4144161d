// TailChainAnimator: procedural tail bones. The chain starts at a root bone and runs along its
// first children (or an authored list, each bone a child of the one before). Every evaluation
// each bone follows the one before it: it heads for where the animated pose would put it on
// its simulated parent, keeps some of its own motion (inertia), moves toward that target by the
// reaction speed and is held at its segment's length; each bone then turns so its child lies
// where the simulation put it. A long tail therefore lags and swings behind a moving body and
// settles back into its rest shape.
//
// Length: the length multiplier scales the chain (1 is the model's own length, 0 hides it).
// Segment offsets scale by it; the bones scale by a cross-section factor that follows the length
// by `widthFollowsLength` (1: the whole tail scales evenly; 0: only its length changes), and the
// direct non-bone children of a bone (its segment meshes) are stretched along the segment so
// they still span it. Setting the length re-poses the bones at once:
//   tail->SetLengthMultiplier(2.5f);  tail->EndBone()->position();  // already the new length
// With the length curve on, growth beyond the model's length goes mostly into the segments near
// the body: segment k of n (t = (k + 0.5) / n) grows by weight 1.5 - t, normalised over the rest
// lengths so the chain still totals the multiplier; the tip keeps its shape. Shrinking below the
// model's length stays even, so 0 still hides the tail.
//
// Sway: an optional travelling wave turns each bone about `swayAxis` so the tail beats while it
// swims; `swayAmplitude` degrees are shared out over the bones.
//
// Evaluated by the animation service after the animation players (clips may turn tail bones:
// their rotations are the pose the chain follows), or in each physics step with
// `animatePhysics`. Positions and scales of the bones belong to the chain.
// Depends on: core, content (Reflect), PoseMath.
#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

class TailChainAnimator : public Component {
public:
    Handle<GameObject> rootBone;          // first bone of the chain; empty: this object
    std::vector<Handle<GameObject>> bones; // explicit chain, root first; empty: along first children
    float reactionSpeed = 0.5f;           // 0..1: share of the way to its target a bone covers per 1/60 s
    float inertia = 0.35f;                // 0..1: share of its last motion a bone keeps
    bool useLengthCurve = false;          // growth favours the segments near the body
    bool animatePhysics = false;          // evaluate in the physics step instead of per frame
    float widthFollowsLength = 0.5f;      // 0..1: how much the tail's thickness follows its length
    float swayAmplitude = 0.0f;           // degrees of wave over the whole chain; 0: no sway
    float swayFrequency = 1.5f;           // beats per second
    float swayWavelength = 1.0f;          // chain lengths per wave: smaller gives more curls
    glm::vec3 swayAxis{1.0f, 0.0f, 0.0f}; // local axis the bones turn about

    static void Reflect(Fields<TailChainAnimator>& f);

    float LengthMultiplier() const { return lengthMultiplier_; }
    // Negative values count as 0. The bones take the new length at once (Refresh).
    void SetLengthMultiplier(float multiplier);
    void SetUseLengthCurve(bool on);

    // Advances the chain by `dt` seconds and writes the bones. The animation service calls it.
    void Evaluate(float dt);
    // Re-poses the bones for the current settings without advancing time.
    void Refresh() { Evaluate(0.0f); }

    // The chain's bones, root first, and its last bone (nullptr for an empty chain). The
    // chain is found, and its rest pose taken, the first time it is needed.
    const std::vector<GameObject*>& Bones();
    GameObject* EndBone();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The rest pose of one bone and its simulation state.
    struct Bone {
        Handle<GameObject> object;      // the bone's transform
        glm::vec3 restOffset{0.0f};     // local position under the previous bone, at rest
        glm::vec3 restScale{1.0f};      // local scale at rest
        glm::vec3 chainScale{1.0f};     // product of rest scales from the root down to here
        float restLength = 0.0f;        // length of the segment from the previous bone
        float curveWeight = 1.0f;       // share of growth under the length curve
        glm::quat input{1, 0, 0, 0};    // the animated local rotation the chain follows
        glm::quat written{1, 0, 0, 0};  // the local rotation the chain left on the bone
        glm::vec3 position{0.0f};       // simulated world position
        glm::vec3 previous{0.0f};       // simulated world position one step earlier
    };
    // A segment mesh hanging from a bone, stretched with its segment.
    struct Decoration {
        Handle<GameObject> object;  // the mesh's transform
        size_t bone = 0;            // index of the bone it hangs from
        glm::vec3 restPosition{0.0f}; // local position at rest
        glm::vec3 restScale{1.0f};  // local scale at rest
        glm::vec3 axis{0.0f, 0.0f, 1.0f}; // unit segment direction in the bone's frame
        int scaleAxis = 2;          // its own local axis closest to the segment
    };

    bool Build();
    float SegmentFactor(size_t bone) const;
    float WidthFactor() const;
    void WriteScales(float width);

    float lengthMultiplier_ = 1.0f;     // 1: the model's own length
    std::vector<Bone> chain_;           // root first
    std::vector<GameObject*> boneObjects_; // the same bones, for Bones()
    std::vector<Decoration> decorations_; // segment meshes
    bool built_ = false;                // the chain has been looked for
    bool simulated_ = false;            // positions hold a simulated state
    float previousDt_ = 0.0f;           // last step's length, to carry velocity across steps
    float swayTime_ = 0.0f;             // seconds of sway so far
    glm::vec3 writtenScaleSettings_{0.0f}; // length, width factor and curve switch of the last scale write
    bool scalesWritten_ = false;        // the bones carry offsets and scales for those settings
};

}  // namespace tt
