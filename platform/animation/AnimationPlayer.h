// AnimationPlayer: plays named clips on the parts of its object's model. Clips are authored as
// a list of clip assets; the default clip plays by itself on the first frame.
//   player->Play("Swim death");                          // at once, others stop
//   player->CrossFade("Swim", 0.3f);                     // fade in while the others fade out
//   player->CrossFadeQueued("SitOnRockIdle", 0.1f, QueueMode::PlayNow);
//   player->CrossFadeQueued("SitOnRockIdle", 0.0f);      // after the clips playing now complete
// Every frame the playing clips are blended by weight over each part's rest pose (its local
// transform when the player first bound its clips); parts no playing clip moves go back to rest.
// A one-shot clip that reaches its end stops playing but holds its last pose until another clip
// replaces it. A queued clip waits until every clip playing now has completed: a one-shot at its
// end, a looping clip at the end of its current cycle; it then starts as a fresh instance from
// its beginning. Play and CrossFade drop the queue: an explicit play replaces any plan.
// The animation service evaluates players after tweens, before the after-all-updates moments.
// Depends on: core, content, AnimationClip.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/content/Assets.h"
#include "platform/core/Component.h"

namespace tt {

enum class QueueMode {
    CompleteOthers, // start once the clips playing now have completed
    PlayNow,        // start a fresh instance at once
};

class AnimationPlayer : public Component {
public:
    std::vector<AssetRef<AnimationClip>> clips; // the clips this model can play, by their names
    std::string defaultClip;                    // played on the first frame; empty for none

    static void Reflect(Fields<AnimationPlayer>& f);

    // Adds a clip made in code (tests, generated motion); replaces one of the same name.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* FindClip(const std::string& name) const;

    // Each returns false (with a log line) when the player has no clip of that name.
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float fadeSeconds);
    bool PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
    bool CrossFadeQueued(const std::string& name, float fadeSeconds, QueueMode mode = QueueMode::CompleteOthers);
    void Stop();

    // True while a live instance of the clip plays (also while it fades out); false once a
    // one-shot has reached its end.
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    // The summed weight of the clip's instances (0 when it does not play); for tests and tools.
    float Weight(const std::string& name) const;
    // Seconds into the clip's newest instance (wrapped for loops); -1 when it has none.
    float ClipTime(const std::string& name) const;

    // Advances the clips by `dt` and writes the blended pose. The animation service calls it.
    void Evaluate(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A playing (or fading, or finished and held) instance of a clip.
    struct ClipState {
        int clip = 0;            // index into clips_
        float time = 0.0f;       // seconds into the current cycle
        float playTime = 0.0f;   // seconds since it started, for the waves
        float weight = 0.0f;     // current blend weight
        float targetWeight = 1.0f; // 1 while wanted, 0 while fading out
        float fadeRate = 0.0f;   // weight change per second towards the target; 0: jump
        bool finished = false;   // a one-shot at its end, holding its last pose
        bool wrapped = false;    // a loop crossed the end of a cycle in the last advance
    };
    // A request waiting for the playing clips to complete.
    struct Pending {
        int clip = 0;            // index into clips_
        float fadeSeconds = 0.0f; // cross-fade length when it starts
    };
    // A part some clip moves, with its rest pose and this frame's blend sums.
    struct Part {
        Handle<GameObject> object; // the part's transform
        LocalPose rest;            // its local transform when first bound
        bool moves[3] = {};        // by ClipChannel: some clip moves this channel, so it is written
        glm::vec3 positionSum{0.0f}, scaleSum{0.0f};       // weighted sums of this frame's clip values
        glm::quat rotationSum{0.0f, 0.0f, 0.0f, 0.0f};     // weighted sum of rotations, one hemisphere
        float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f; // weights summed per channel
    };

    int IndexOf(const std::string& name);
    void Bind();
    void BindClip(int clip);
    int PartIndex(const std::string& path);
    void Begin(int clip, float fadeSeconds, bool fresh);
    bool OthersComplete() const;
    void Advance(float dt);
    void WritePose();

    std::vector<std::shared_ptr<const AnimationClip>> clips_; // authored and added clips
    std::vector<std::vector<int>> bindings_;  // per clip, per clip part: index into parts_ (-1: missing)
    std::vector<Part> parts_;                 // every bound part
    std::vector<ClipState> instances_;         // in start order; the newest last
    std::vector<Pending> queue_;              // waiting requests, oldest first
    bool bound_ = false;                      // clips are bound and rest poses captured
};

}  // namespace tt
