// AudioBackend: the small interface between audio sources and whatever makes the sound.
// A voice is one playing slot (an OpenAL source, or a timed record in the null backend). Every
// call tolerates an unknown voice id (it does nothing), so a source never has to know whether its
// backend could give it a voice. Implementations: OpenALBackend (the real device) and
// NullBackend (no device: silent, but is-playing follows the clip length in game time).
// Depends on: AudioClip.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace tt {

using VoiceId = uint32_t;  // 0 is "no voice"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "openal" or "null", for logs and the state dump.
    virtual const char* Name() const = 0;

    // A new stopped voice, or 0 when the backend has none left.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Stops the voice and gives it the clip it plays from then on; null plays nothing.
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    // Plays the clip from its beginning, restarting it if it is playing.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Playing, or held by a device pause while it was playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Suspends every voice where it is (the app is minimised) and carries on from there.
    virtual void SetPaused(bool paused) = 0;
    // The global sound switch: muted voices keep playing in silence.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace tt
