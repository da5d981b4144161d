// RegisterAudio: makes the audio layer known to content: the "AudioSource" component type and the
// AudioClip asset kind (WAV files under the asset root, e.g. "sounds/CoinPickup.wav").
// Depends on: AudioSource, WavFile, content (ComponentTypes, Assets).
#pragma once

namespace tt {

void RegisterAudioTypes();

}  // namespace tt
