// OpenALBackend: the audio backend over an OpenAL Soft device, the only file that talks to OpenAL.
// One OpenAL source per voice; one OpenAL buffer per clip, uploaded on first use and kept while
// the clip lives (a buffer whose clip has been freed is deleted at the next upload). Pausing uses
// the device pause of ALC_SOFT_pause_device, which freezes the mixer and leaves every source in
// its playing state. Mute is the listener's gain.
// Depends on: AudioBackend, OpenAL, core/Log.
#pragma once
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace tt {

class OpenALBackend final : public AudioBackend {
public:
    // Opens the default device; null when there is no device or no context can be made.
    static std::unique_ptr<OpenALBackend> Open();
    ~OpenALBackend() override;

    const char* Name() const override { return "openal"; }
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
    void SetMuted(bool muted) override;

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;  // tells whether the clip it was made from still lives
        unsigned name = 0;                    // the OpenAL buffer
    };
    struct Voice {
        unsigned source = 0;                    // the OpenAL source
        std::shared_ptr<const AudioClip> clip;  // keeps the clip (and so its buffer) alive while attached
    };
    OpenALBackend(void* device, void* context);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    void* device_;                                // ALCdevice*
    void* context_;                               // ALCcontext*
    bool canPause_ = false;                       // the device supports ALC_SOFT_pause_device
    std::map<VoiceId, Voice> voices_;             // live voices; the id is the source name
    std::map<const AudioClip*, Buffer> buffers_;  // uploaded clips
};

}  // namespace tt
