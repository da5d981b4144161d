/*
 * Turns an Ogg Vorbis stream in memory into an AudioClip. ParseOgg checks the signature, lets
 * stb_vorbis decode into a buffer it allocates, then copies the samples into the clip and releases
 * that buffer.
 */
#include "platform/audio/OggFile.h"

#include <cstdlib>
#include <cstring>

#include "platform/content/ContentError.h"

// The decoder's implementation compiles here, with its integer-only output.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tt {

bool LooksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

AudioClip ParseOgg(std::span<const uint8_t> bytes, const std::string& file) {
    if (!LooksLikeOgg(bytes)) throw ContentError(file, "", "not an Ogg stream");
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        // Freeing null is allowed, so this covers a failure with or without output.
        std::free(output);
        throw ContentError(file, "", "not a readable Ogg Vorbis stream");
    }
    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = channels;
    // A frame holds one sample per channel, so 1000 stereo frames copy 2000 values.
    clip.samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    // Checked after the free, so that rejecting a file does not leak the decoder's buffer.
    if (channels < 1 || channels > 2) throw ContentError(file, "", "Ogg clips must be mono or stereo");
    return clip;
}

}  // namespace tt
