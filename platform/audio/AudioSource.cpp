/*
 * Drives one backend voice from the component's fields. Play hands over the clip, sends the
 * settings, starts the voice and then writes the journal record, while LateUpdate sends later
 * field changes through the same ApplySettings. The shared backend pointer keeps the device object
 * alive until the destructor has given the voice back.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Journal.h"

namespace tt {

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("label", &AudioSource::label);
}

AudioSource::AudioSource() : backend_(AudioDevice::Backend()), voice_(backend_->CreateVoice()) {}

AudioSource::~AudioSource() { backend_->DestroyVoice(voice_); }

void AudioSource::ApplySettings() {
    // The applied copies start at -1, so the first call also sends a volume of 0 or a loop of
    // false; afterwards an unchanged field costs one comparison.
    if (volume != appliedVolume_) backend_->SetGain(voice_, appliedVolume_ = volume);
    if (pitch != appliedPitch_) backend_->SetPitch(voice_, appliedPitch_ = pitch);
    if (static_cast<int>(loop) != appliedLoop_) backend_->SetLooping(voice_, (appliedLoop_ = loop) != 0);
}

void AudioSource::Play() {
    // NullBackend and OpenALBackend stop the voice when they take a clip, so this must come before
    // Play.
    backend_->SetClip(voice_, clip.asset);
    ApplySettings();
    backend_->Play(voice_);
    Record("play");
}

void AudioSource::Stop() {
    backend_->Stop(voice_);
    Record("stop");
}

bool AudioSource::IsPlaying() const { return backend_->IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { backend_->Stop(voice_); }

void AudioSource::LateUpdate() { ApplySettings(); }

void AudioSource::Record(const char* event) const {
    // Three decimals keep the journal readable (0.78, not 0.7799999713897705).
    double shownVolume = std::round(static_cast<double>(volume) * 1000.0) / 1000.0;
    Journal::Record("sounds", {{"event", event},
                               {"clip", clip.path},
                               {"name", label.empty() ? gameObject()->name : label},
                               {"volume", shownVolume},
                               {"loop", loop}});
}

}  // namespace tt
