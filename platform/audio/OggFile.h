// OggFile: decodes Ogg Vorbis clips (with stb_vorbis) into the same 16-bit clips WAV files give.
// The web build ships its clips as Ogg Vorbis, a tenth of their WAV size, under the clip's name
// with .ogg for .wav, so content names the same files in both builds (ClipFileFor).
// A truncated or foreign file ends in a ContentError naming the file, never in a crash.
// Depends on: AudioClip, content/ContentError, stb_vorbis.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace tt {

// True when the bytes start like an Ogg stream.
bool LooksLikeOgg(std::span<const uint8_t> bytes);
// Decodes a whole Ogg Vorbis file held in memory; `file` names it in errors.
AudioClip ParseOgg(std::span<const uint8_t> bytes, const std::string& file);

}  // namespace tt
