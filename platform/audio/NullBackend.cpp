/*
 * Simulates playback by arithmetic alone: a voice stores a position and the time it was taken, and
 * the present position is computed from them when asked for. A one-shot therefore ends without any
 * update call, once its computed position reaches the clip's duration. Changes of pitch rebase the
 * stored position, and device pauses are taken out of the clock that the voices share.
 */
#include "platform/audio/NullBackend.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace tt {

NullBackend::NullBackend(Clock clock) : clock_(clock ? std::move(clock) : Clock([] { return Time::time; })) {}

// Paused at 10 and resumed at 14, a clock of 15 gives 15 - 4 = 11.
double NullBackend::Now() const { return (paused_ ? pausedAt_ : clock_()) - pausedTotal_; }

double NullBackend::PositionOf(const Voice& v) const { return v.position + (Now() - v.since) * v.pitch; }

bool NullBackend::StillPlaying(const Voice& v) const {
    if (!v.playing || !v.clip) return false;
    return v.loop || PositionOf(v) < v.clip->duration();
}

VoiceId NullBackend::CreateVoice() {
    VoiceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void NullBackend::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.clip = std::move(clip);
}

void NullBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullBackend::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Must run before the pitch changes: 3 seconds in at pitch 1, a switch to 2 goes on from 3,
    // not from 6.
    v.position = PositionOf(v);  // keep the position reached, advance at the new speed from here
    v.since = Now();
    v.pitch = std::max(pitch, 0.01f);
}

void NullBackend::SetLooping(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Ending a loop lets the current pass finish, as a device does.
    if (v.loop && !loop && v.playing && v.clip && v.clip->duration() > 0) {
        double d = v.clip->duration();
        // Drops the completed passes: 7.5 seconds into a 3-second clip becomes 1.5. Otherwise the
        // position would already be past the duration and the sound would end at once.
        v.position = PositionOf(v) - d * static_cast<long long>(PositionOf(v) / d);
        v.since = Now();
    }
    v.loop = loop;
}

void NullBackend::Play(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = true;
    it->second.position = 0.0;
    it->second.since = Now();
}

void NullBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

bool NullBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && StillPlaying(it->second);
}

void NullBackend::SetPaused(bool paused) {
    // A repeated pause must not move pausedAt_, nor a repeated resume add to pausedTotal_ twice.
    if (paused == paused_) return;
    if (paused)
        pausedAt_ = clock_();
    else
        pausedTotal_ += clock_() - pausedAt_;
    paused_ = paused;
}

float NullBackend::AudibleGain(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || muted_ || !StillPlaying(it->second)) return 0.0f;
    return it->second.gain;
}

}  // namespace tt
