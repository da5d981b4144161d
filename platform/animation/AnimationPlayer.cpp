/*
 * Turns requests for named clips into a blended local pose on the model's parts. A request becomes
 * an instance with a current and a target weight, or waits in the queue; Evaluate then advances
 * times and weights and writes the blend over each part's rest pose. Instances, bindings and parts
 * refer to one another by index, so once bound their lists only grow or have entries replaced in
 * place. Binding must come before the first index is handed out, which is why both IndexOf and
 * Evaluate call Bind.
 */
#include "platform/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tt {

void AnimationPlayer::Reflect(Fields<AnimationPlayer>& f) {
    f.Field("clips", &AnimationPlayer::clips).Field("defaultClip", &AnimationPlayer::defaultClip);
}

// ---------------------------------------------------------------- clips and parts

void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == clip->name) {
            // The replacement takes over the old index, so running instances and queued requests
            // carry on with the new clip. It is bound again because the old binding matches the
            // old part list.
            clips_[i] = std::move(clip);
            if (bound_) BindClip(static_cast<int>(i));
            return;
        }
    clips_.push_back(std::move(clip));
    if (bound_) BindClip(static_cast<int>(clips_.size() - 1));
}

// clips_ is searched first, so an added clip wins over an authored one of the same name; the
// authored list answers before Bind has run.
const AnimationClip* AnimationPlayer::FindClip(const std::string& name) const {
    for (auto& clip : clips_)
        if (clip->name == name) return clip.get();
    for (auto& ref : clips)
        if (ref && ref->name == name) return ref.get();
    return nullptr;
}

int AnimationPlayer::IndexOf(const std::string& name) {
    Bind();
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == name) return static_cast<int>(i);
    Log::Warning("AnimationPlayer on " + gameObject()->Path() + ": no clip named \"" + name + "\"");
    return -1;
}

// The authored clips join the added ones, and every part's rest pose is taken now.
void AnimationPlayer::Bind() {
    if (bound_) return;
    bound_ = true;
    // Added clips are set aside and put back after the authored ones, so they replace namesakes:
    // authored A and B with an added B give A at index 0 and the added B at 1.
    std::vector<std::shared_ptr<const AnimationClip>> added;
    added.swap(clips_);
    for (auto& ref : clips)
        if (ref) AddClip(ref.asset);
    for (auto& clip : added) AddClip(clip);  // binds each one, now that bound_ is set
}

void AnimationPlayer::BindClip(int clip) {
    // Resized before the reference below is taken, since growing the vector could invalidate it.
    if (bindings_.size() < clips_.size()) bindings_.resize(clips_.size());
    const AnimationClip& c = *clips_[clip];
    std::vector<int>& binding = bindings_[clip];
    binding.assign(c.parts.size(), -1);
    for (size_t j = 0; j < c.parts.size(); ++j) {
        int index = PartIndex(c.parts[j].path);
        binding[j] = index;
        if (index < 0) {
            Log::Warning("AnimationPlayer on " + gameObject()->Path() + ": clip \"" + c.name + "\" names part \"" +
                         c.parts[j].path + "\", which the model lacks");
            continue;
        }
        // These flags are never cleared, so a channel some clip has moved is still written when no
        // clip moves it, which brings it back to rest.
        for (int channel = 0; channel < 3; ++channel)
            if (c.parts[j].Animates(static_cast<ClipChannel>(channel))) parts_[index].moves[channel] = true;
    }
}

int AnimationPlayer::PartIndex(const std::string& path) {
    GameObject* object = path.empty() ? gameObject() : gameObject()->Find(path);
    if (!object) return -1;
    // Matched by object, so all clips that move it share one entry and one rest pose, taken before
    // any clip has moved it.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].object.Get() == object) return static_cast<int>(i);
    Part part;
    part.object = object;
    part.rest = {object->localPosition(), object->localRotation(), object->localScale()};
    parts_.push_back(part);
    return static_cast<int>(parts_.size() - 1);
}

// ---------------------------------------------------------------- playing

bool AnimationPlayer::Play(const std::string& name) { return CrossFade(name, 0.0f); }

bool AnimationPlayer::CrossFade(const std::string& name, float fadeSeconds) {
    int clip = IndexOf(name);
    if (clip < 0) return false;
    // Reached only when the name is known: a failed request leaves both the queue and the playing
    // clips as they were.
    queue_.clear();
    Begin(clip, fadeSeconds, false);
    return true;
}

bool AnimationPlayer::PlayQueued(const std::string& name, QueueMode mode) { return CrossFadeQueued(name, 0.0f, mode); }

bool AnimationPlayer::CrossFadeQueued(const std::string& name, float fadeSeconds, QueueMode mode) {
    int clip = IndexOf(name);
    if (clip < 0) return false;
    // A request also waits when others are queued, even if nothing plays, so queued clips start in
    // the order they were asked for. PlayNow leaves the queue in place.
    if (mode == QueueMode::PlayNow || (queue_.empty() && !IsPlaying()))
        Begin(clip, fadeSeconds, true);
    else
        queue_.push_back({clip, fadeSeconds});
    return true;
}

void AnimationPlayer::Stop() {
    instances_.clear();
    queue_.clear();
}

// Starts `clip`, fading the others out. Unless `fresh`, an instance of it that still plays
// carries on from where it is instead of starting over.
void AnimationPlayer::Begin(int clip, float fadeSeconds, bool fresh) {
    ClipState* keep = nullptr;
    // Searches from the newest back and passes over finished instances, so asking again for a
    // one-shot held at its end restarts it.
    if (!fresh)
        for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
            if (it->clip == clip && !it->finished) {
                keep = &*it;
                break;
            }
    if (fadeSeconds <= 0.0f) {
        // Copied out first, because the assign below overwrites the element `keep` points into.
        ClipState kept = keep ? *keep : ClipState{clip};
        kept.weight = kept.targetWeight = 1.0f;
        kept.fadeRate = 0.0f;
        instances_.assign(1, kept);
        return;
    }
    float rate = 1.0f / fadeSeconds;
    // The kept instance is included here and gets its target of 1 back below. Its weight is
    // untouched: one fading out at 0.4 and asked back over 0.5 s climbs at 2 per second and is
    // full after 0.3 s.
    for (auto& instance : instances_) {
        instance.targetWeight = 0.0f;
        instance.fadeRate = rate;
    }
    if (!keep) {
        instances_.push_back(ClipState{clip});
        keep = &instances_.back();
        keep->weight = 0.0f;
    }
    keep->targetWeight = 1.0f;
    keep->fadeRate = rate;
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    for (auto& instance : instances_)
        if (!instance.finished && clips_[instance.clip]->name == name) return true;
    return false;
}

bool AnimationPlayer::IsPlaying() const {
    return std::any_of(instances_.begin(), instances_.end(), [](const ClipState& i) { return !i.finished; });
}

float AnimationPlayer::Weight(const std::string& name) const {
    float sum = 0.0f;
    for (auto& instance : instances_)
        if (clips_[instance.clip]->name == name) sum += instance.weight;
    return sum;
}

float AnimationPlayer::ClipTime(const std::string& name) const {
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
        if (clips_[it->clip]->name == name) return it->time;
    return -1.0f;
}

// Every wanted instance has completed: a one-shot is at its end, a loop just ended a cycle.
bool AnimationPlayer::OthersComplete() const {
    // With no instances the answer is true, so a waiting request starts at the next advance.
    for (auto& instance : instances_) {
        if (instance.targetWeight <= 0.0f) continue;  // fading out: not waited for
        bool loops = clips_[instance.clip]->loop;
        if (!(instance.finished || (loops && instance.wrapped))) return false;
    }
    return true;
}

// ---------------------------------------------------------------- evaluation

void AnimationPlayer::Advance(float dt) {
    for (auto& instance : instances_) {
        // With a fade of 0.5 s the rate is 2, so a dt of 0.1 moves the weight by 0.2; min and max
        // stop it at the target.
        if (instance.fadeRate <= 0.0f)
            instance.weight = instance.targetWeight;
        else if (instance.weight < instance.targetWeight)
            instance.weight = std::min(instance.targetWeight, instance.weight + instance.fadeRate * dt);
        else
            instance.weight = std::max(instance.targetWeight, instance.weight - instance.fadeRate * dt);

        instance.wrapped = false;
        // Placed after the weight step, so a held one-shot can still fade out.
        if (instance.finished) continue;
        const AnimationClip& clip = *clips_[instance.clip];
        instance.time += dt;
        instance.playTime += dt;
        if (instance.time < clip.length) continue;
        if (clip.loop) {
            // The remainder is kept so the loop does not drift: time 1.25 in a clip of 1.2 s goes
            // on at 0.05, while playTime stays at 1.25 for the waves.
            instance.time = std::fmod(instance.time, clip.length);
            instance.wrapped = true;
        } else {
            instance.time = clip.length;
            instance.finished = true;
        }
    }
    // Needs both weights at zero: an instance about to fade in also has weight 0, but its target
    // is 1.
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [](const ClipState& i) { return i.targetWeight <= 0.0f && i.weight <= 0.0f; }),
                     instances_.end());
    // Runs after the loop, so the new instance is first posed at time 0. One request starts per
    // advance, and the next then waits for it.
    if (!queue_.empty() && OthersComplete()) {
        Pending next = queue_.front();
        queue_.erase(queue_.begin());
        Begin(next.clip, next.fadeSeconds, true);
    }
}

void AnimationPlayer::WritePose() {
    if (instances_.empty()) return;  // nothing was ever played, or Stop: leave the parts alone
    for (auto& part : parts_) {
        part.positionSum = part.scaleSum = glm::vec3(0.0f);
        // All zeros rather than the identity, which would add a rotation of its own to the sum.
        part.rotationSum = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
        part.positionWeight = part.rotationWeight = part.scaleWeight = 0.0f;
    }
    for (auto& instance : instances_) {
        float w = instance.weight;
        if (w <= 0.0f) continue;
        const AnimationClip& clip = *clips_[instance.clip];
        const std::vector<int>& binding = bindings_[instance.clip];
        for (size_t j = 0; j < clip.parts.size(); ++j) {
            if (binding[j] < 0) continue;
            Part& part = parts_[binding[j]];
            const ClipPart& clipPart = clip.parts[j];
            LocalPose pose = clipPart.Sample(instance.time, instance.playTime, part.rest);
            // Only channels the clip animates add weight, so a clip without a track or wave here
            // does not pull the others toward rest when their weights already reach 1.
            if (clipPart.Animates(ClipChannel::Position)) {
                part.positionSum += pose.position * w;
                part.positionWeight += w;
            }
            if (clipPart.Animates(ClipChannel::Rotation)) {
                AccumulateRotation(part.rotationSum, pose.rotation, w, part.rest.rotation);
                part.rotationWeight += w;
            }
            if (clipPart.Animates(ClipChannel::Scale)) {
                part.scaleSum += pose.scale * w;
                part.scaleWeight += w;
            }
        }
    }
    // Below a total weight of 1 the rest pose fills the remainder; above it the sum is averaged.
    auto finish = [](const glm::vec3& sum, float weight, const glm::vec3& rest) {
        // Value 4 at weight 0.25 over rest 2 gives 1 + 1.5 = 2.5; a sum of 3 at total weight 1.5
        // gives 2. A total of 0 gives the rest value, so there is no division by zero.
        return weight >= 1.0f ? sum / weight : sum + rest * (1.0f - weight);
    };
    for (auto& part : parts_) {
        GameObject* object = part.object.Get();
        if (!object) continue;
        if (part.moves[0]) object->SetLocalPosition(finish(part.positionSum, part.positionWeight, part.rest.position));
        if (part.moves[1]) {
            glm::quat sum = part.rotationSum;
            if (part.rotationWeight < 1.0f)
                AccumulateRotation(sum, part.rest.rotation, 1.0f - part.rotationWeight, part.rest.rotation);
            // Normalizing also removes any total weight above 1. Rotations that cancel out leave a
            // sum too short to normalize, so the rest rotation is used.
            object->SetLocalRotation(glm::dot(sum, sum) > 1e-12f ? glm::normalize(sum) : part.rest.rotation);
        }
        if (part.moves[2]) object->SetLocalScale(finish(part.scaleSum, part.scaleWeight, part.rest.scale));
    }
}

void AnimationPlayer::Evaluate(float dt) {
    Bind();
    Advance(dt);
    WritePose();
}

// ---------------------------------------------------------------- moments

void AnimationPlayer::Start() {
    // A clip already playing or queued before the first frame takes precedence over the default.
    if (defaultClip.empty() || IsPlaying() || !queue_.empty()) return;
    if (!FindClip(defaultClip)) {
        Log::Error("AnimationPlayer on " + gameObject()->Path() + ": the default clip \"" + defaultClip +
                   "\" is not among its clips");
        return;
    }
    Play(defaultClip);
}

void AnimationPlayer::OnEnable() { scene().Service<AnimationService>().Add(this); }

void AnimationPlayer::OnDisable() {
    if (auto* service = scene().FindService<AnimationService>()) service->Remove(this);
}

}  // namespace tt
