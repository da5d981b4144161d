// AudioSource: a component that plays one clip on its object, with volume, pitch and loop.
// Added in content or at run time (the game's sound table adds one per row). It holds one voice
// of the audio device from its construction until it is destroyed. Volume, pitch and loop are plain
// fields: a change reaches the playing sound at the end of the frame, a change of clip at the
// next Play. Every Play and Stop is written to the "sounds" journal:
//   {"event":"play"|"stop","clip":path,"name":label or the object's name,"volume":v,"loop":b}
// Disabling or destroying the source silences it without a journal record.
// Depends on: AudioClip, AudioDevice, core (Component, Journal), content (Reflect, Assets).
#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/core/Component.h"

namespace tt {

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;   // what it plays; none plays nothing
    float volume = 1.0f;        // 0..1 gain of this source
    float pitch = 1.0f;         // playback speed and pitch; 2 is an octave up and half as long
    bool loop = false;          // repeats the clip until stopped
    bool playOnAwake = false;   // plays as soon as it is enabled in an active object
    std::string label;          // the sound's name in the journal; the object's name when empty

    static void Reflect(Fields<AudioSource>& f);

    AudioSource();
    ~AudioSource() override;

    // Plays the clip from its beginning; a playing clip restarts rather than layering.
    void Play();
    void Stop();
    // The clip is sounding (or held by a device pause); false for a source without a clip.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Sends volume, pitch and loop to the voice when they differ from what it has.
    void ApplySettings();
    void Record(const char* event) const;

    std::shared_ptr<AudioBackend> backend_;  // the device this source's voice lives on
    VoiceId voice_ = 0;                      // 0 when the backend had none to give
    float appliedVolume_ = -1.0f;            // what the voice was last given (-1: nothing yet)
    float appliedPitch_ = -1.0f;             // likewise
    int appliedLoop_ = -1;                   // likewise; -1 nothing, else 0 or 1
};

}  // namespace tt
