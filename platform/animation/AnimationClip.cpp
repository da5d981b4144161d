/*
 * Turns clip JSON into keyed tracks and sine waves, and samples those into local poses.
 * ParseAnimationClip checks the JSON strictly and builds one part per path through ReadPart,
 * ReadTrack and ReadWave, while PathScope objects record the current place for error messages.
 * Sampling relies on what reading has ensured: keys in time order, at least one key in a track
 * that is present, and tangents prepared after the last key.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/constants.hpp>

#include "platform/content/Assets.h"

namespace tt {

// ---------------------------------------------------------------- sampling

void ClipTrack::PrepareTangents() {
    // The first and last keys keep a zero slope, so a smooth track eases out of its start and into
    // its end.
    tangents.assign(keys.size(), glm::vec3(0.0f));
    if (interpolation != Interpolation::Smooth) return;
    for (size_t k = 1; k + 1 < keys.size(); ++k) {
        float span = keys[k + 1].time - keys[k - 1].time;
        // An inner slope is the change per second between its two neighbours: keys at 0, 1 and 3
        // seconds with values 0, 2 and 6 give the middle one (6 - 0) / 3 = 2.
        if (span > 0.0f) tangents[k] = (keys[k + 1].value - keys[k - 1].value) / span;
    }
}

// The track must have at least one key, since both ends are read at once. Times outside the keys
// hold the nearest end value.
glm::vec3 ClipTrack::Sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. The returns above ensure that it exists and has a
    // key before it. Two inner keys at the same time make a step: the first ends the earlier
    // segment and the second starts the next.
    auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey& key) { return t < key.time; });
    size_t k1 = static_cast<size_t>(upper - keys.begin());
    size_t k0 = k1 - 1;
    const ClipKey& a = keys[k0];
    const ClipKey& b = keys[k1];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite with the prepared slopes.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per second but the curve runs over s from 0 to 1, so they are scaled by the span:
    // a slope of 2 over half a second counts as 1.
    return a.value * h00 + tangents[k0] * (h10 * span) + b.value * h01 + tangents[k1] * (h11 * span);
}

glm::vec3 ClipWave::Sample(float time) const {
    // Phase counts in whole cycles, not radians: 0.25 starts the wave at its full amplitude.
    return amplitude * std::sin(glm::two_pi<float>() * (frequency * time + phase));
}

bool ClipPart::Animates(ClipChannel channel) const {
    switch (channel) {
        case ClipChannel::Position: return !tracks[0].empty() || !positionWave.empty();
        case ClipChannel::Rotation: return !tracks[1].empty() || !rotationWave.empty();
        case ClipChannel::Scale: return !tracks[2].empty();
    }
    return false;
}

// Starts from the rest pose, so a channel without a track keeps its rest value and a wave sways
// around it. Tracks and waves take separate times, so the caller can run them on different clocks.
LocalPose ClipPart::Sample(float trackTime, float waveTime, const LocalPose& rest) const {
    LocalPose pose = rest;
    const ClipTrack& position = tracks[static_cast<int>(ClipChannel::Position)];
    const ClipTrack& rotation = tracks[static_cast<int>(ClipChannel::Rotation)];
    const ClipTrack& scale = tracks[static_cast<int>(ClipChannel::Scale)];
    if (!position.empty()) pose.position = position.Sample(trackTime);
    if (!positionWave.empty()) pose.position += positionWave.Sample(waveTime);
    // Euler degrees are interpolated as plain numbers before conversion, so a track from 0 to 360
    // makes a full turn instead of standing still.
    if (!rotation.empty()) pose.rotation = QuatFromEuler(rotation.Sample(trackTime));
    // Multiplied on the right, the wave sways the part about its own axes after the keyed
    // rotation.
    if (!rotationWave.empty()) pose.rotation = pose.rotation * QuatFromEuler(rotationWave.Sample(waveTime));
    if (!scale.empty()) pose.scale = scale.Sample(trackTime);
    return pose;
}

// ---------------------------------------------------------------- reading

namespace {

// Errors name the clip file; clips reference no objects.
class ClipContext : public LoadContext {
public:
    explicit ClipContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const override { return file_; }
    GameObject* ResolveObject(std::string_view) override { return nullptr; }

private:
    std::string file_; // the clip file, for errors
};

// A member name as a JSON pointer segment ("Body/Tail" becomes "Body~1Tail").
std::string PointerSegment(const std::string& name) {
    std::string out;
    // Each character is escaped in a single pass, so the tilde added for a slash is not escaped
    // again: "a/b~c" becomes "a~1b~0c".
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Rejects unknown members, so a misspelt name is reported and not silently replaced by a default.
// The readers go on as if each check had passed, so they need Fail not to return.
void RequireObject(const Json& j, LoadContext& ctx, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) ctx.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!known) {
            PathScope scope(ctx, PointerSegment(it.key()));
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            ctx.Fail("unknown member; expected one of " + list);
        }
    }
}

template <class V> void ReadMember(const Json& j, const char* name, V& out, LoadContext& ctx) {
    // An absent member leaves the value as it was, which is how defaults set beforehand survive.
    if (!j.contains(name)) return;
    PathScope scope(ctx, name);
    Codec<V>::Read(j[name], out, ctx);
}

ClipTrack ReadTrack(const Json& j, LoadContext& ctx) {
    RequireObject(j, ctx, {"interpolation", "keys"});
    ClipTrack track;
    if (j.contains("interpolation")) {
        PathScope scope(ctx, "interpolation");
        const Json& kind = j["interpolation"];
        if (kind == "linear")
            track.interpolation = Interpolation::Linear;
        else if (kind == "smooth")
            track.interpolation = Interpolation::Smooth;
        else
            ctx.Fail("expected \"linear\" or \"smooth\"");
    }
    // This scope lasts to the end of the function, so errors in single keys are reported beneath
    // "keys".
    PathScope keysScope(ctx, "keys");
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        ctx.Fail("expected a non-empty array of keys [time, [x, y, z]]");
    const Json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        PathScope keyScope(ctx, std::to_string(i));
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) ctx.Fail("expected a key [time, [x, y, z]]");
        ClipKey key;
        key.time = k[0].get<float>();
        {
            PathScope valueScope(ctx, "1");
            Codec<glm::vec3>::Read(k[1], key.value, ctx);
        }
        if (key.time < 0.0f) ctx.Fail("a key time must not be negative");
        // Equal times are allowed, for steps; a decreasing time would break the binary search in
        // Sample.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            ctx.Fail("key times must not decrease");
        track.keys.push_back(key);
    }
    // Must follow the last key and the choice of interpolation, since it uses both and Sample
    // looks up a slope by key index.
    track.PrepareTangents();
    return track;
}

ClipWave ReadWave(const Json& j, LoadContext& ctx) {
    RequireObject(j, ctx, {"amplitude", "frequency", "phase"});
    ClipWave wave;
    ReadMember(j, "amplitude", wave.amplitude, ctx);
    ReadMember(j, "frequency", wave.frequency, ctx);
    ReadMember(j, "phase", wave.phase, ctx);
    // DefaultLength also depends on this check, as it divides by the frequency and takes 0 to mean
    // that no wave has been found.
    if (wave.frequency <= 0.0f) {
        PathScope scope(ctx, "frequency");
        ctx.Fail("expected a frequency above 0 (cycles per second)");
    }
    return wave;
}

ClipPart ReadPart(const std::string& path, const Json& j, LoadContext& ctx) {
    RequireObject(j, ctx, {"position", "rotation", "scale", "positionWave", "rotationWave"});
    ClipPart part;
    part.path = path;
    // The order must match the values of ClipChannel, by which ClipPart::Sample picks its tracks.
    const char* channels[3] = {"position", "rotation", "scale"};
    for (int c = 0; c < 3; ++c) {
        if (!j.contains(channels[c])) continue;
        PathScope scope(ctx, channels[c]);
        part.tracks[c] = ReadTrack(j[channels[c]], ctx);
    }
    if (j.contains("positionWave")) {
        PathScope scope(ctx, "positionWave");
        part.positionWave = ReadWave(j["positionWave"], ctx);
    }
    if (j.contains("rotationWave")) {
        PathScope scope(ctx, "rotationWave");
        part.rotationWave = ReadWave(j["rotationWave"], ctx);
    }
    return part;
}

// Last key time, else one period of the slowest wave, else one second.
float DefaultLength(const AnimationClip& clip) {
    float last = 0.0f;
    float slowest = 0.0f;
    for (auto& part : clip.parts) {
        for (auto& track : part.tracks)
            if (!track.empty()) last = std::max(last, track.keys.back().time);
        for (const ClipWave* wave : {&part.positionWave, &part.rotationWave})
            if (!wave->empty() && (slowest == 0.0f || wave->frequency < slowest)) slowest = wave->frequency;
    }
    // Keys take precedence over waves: a last key at 1.5 seconds gives 1.5, however slow the
    // waves. A track with just a key at 0 does not count, so waves of 0.5 and 2 cycles per second
    // then give 1 / 0.5 = 2 seconds.
    if (last > 0.0f) return last;
    if (slowest > 0.0f) return 1.0f / slowest;
    return 1.0f;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, const std::string& file) {
    ClipContext ctx(file);
    RequireObject(json, ctx, {"name", "length", "loop", "parts"});
    auto clip = std::make_shared<AnimationClip>();
    // The file's stem is the fallback name: "clips/Swim.json" gives "Swim" unless the JSON has its
    // own.
    clip->name = std::filesystem::path(file).stem().string();
    ReadMember(json, "name", clip->name, ctx);
    ReadMember(json, "loop", clip->loop, ctx);
    if (json.contains("parts")) {
        PathScope scope(ctx, "parts");
        const Json& parts = json["parts"];
        if (!parts.is_object()) ctx.Fail("expected an object of part paths");
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            PathScope partScope(ctx, PointerSegment(it.key()));
            clip->parts.push_back(ReadPart(it.key(), it.value(), ctx));
        }
    }
    // The default comes from the parts, so they must be read first; an authored length then
    // replaces it and may be shorter or longer than the keys.
    clip->length = DefaultLength(*clip);
    if (json.contains("length")) {
        ReadMember(json, "length", clip->length, ctx);
        if (clip->length <= 0.0f) {
            PathScope scope(ctx, "length");
            ctx.Fail("expected a length above 0 seconds");
        }
    }
    return clip;
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path) {
    return ParseAnimationClip(Assets::ReadJson(path), path);
}

}  // namespace tt
