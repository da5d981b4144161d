// AudioClip: a decoded sound, 16-bit PCM samples in memory, shared by every source that plays it.
// Clips come from WAV files (WavFile.h) through the asset loader registered by RegisterAudioTypes.
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tt {

struct AudioClip {
    int sampleRate = 44100;        // frames per second
    int channels = 1;              // 1 (mono) or 2 (stereo, interleaved left then right)
    std::vector<int16_t> samples;  // interleaved samples, channels per frame

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    // Length in seconds at pitch 1.
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace tt
