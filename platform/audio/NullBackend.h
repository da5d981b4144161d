// NullBackend: the audio backend for runs without a sound device (CI, headless runs, --mute).
// It makes no sound but keeps each voice's timing, so game logic that asks whether a sound is
// still playing behaves as it would with a device: a one-shot clip plays for its length divided
// by its pitch, measured on a clock that defaults to scaled game time (Time::time); a looping clip
// plays until stopped; a device pause freezes every voice's position.
// Depends on: AudioBackend, core/Time.
#pragma once
#include <functional>
#include <map>

#include "platform/audio/AudioBackend.h"

namespace tt {

class NullBackend final : public AudioBackend {
public:
    using Clock = std::function<double()>;
    // `clock` returns seconds; the default reads Time::time.
    explicit NullBackend(Clock clock = {});

    const char* Name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void SetMuted(bool muted) override { muted_ = muted; }

    // What would be heard from a voice: its gain, or 0 when muted or not playing (tests, dumps).
    float AudibleGain(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // what it plays; null plays nothing
        float gain = 1.0f;                      // the source's volume
        float pitch = 1.0f;                     // playback speed; a one-shot lasts duration / pitch
        bool loop = false;                      // plays until stopped
        bool playing = false;                   // Play was called and the clip has not run out or been stopped
        double position = 0.0;                  // seconds into the clip at clock time `since`
        double since = 0.0;                     // when `position` was taken (rebased on a pitch change)
    };
    // Clock time with device pauses taken out, so paused voices do not advance.
    double Now() const;
    // Seconds into the clip now, at the voice's pitch.
    double PositionOf(const Voice& v) const;
    bool StillPlaying(const Voice& v) const;

    Clock clock_;                     // the time source
    std::map<VoiceId, Voice> voices_; // live voices by id
    VoiceId nextId_ = 1;              // ids are never reused, so a stale id stays harmless
    bool muted_ = false;              // the global sound switch
    bool paused_ = false;             // a device pause is in effect
    double pausedAt_ = 0.0;           // clock time when the pause began
    double pausedTotal_ = 0.0;        // clock time spent paused before the current pause
};

}  // namespace tt
