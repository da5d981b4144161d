// WavFile: reads and writes RIFF/WAVE files of 16-bit PCM, mono or stereo.
// The reader walks the chunk list with bounds checks on every read, so a truncated or hostile file
// ends in a ContentError naming the file and what was wrong, never in a crash. Unknown chunks
// (LIST, fact, cue, ...) are skipped; WAVE_FORMAT_EXTENSIBLE is accepted when its sub-format is PCM.
// Depends on: AudioClip, content/ContentError.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tt {

// Decodes a whole WAV file held in memory; `file` names it in errors.
AudioClip ParseWav(std::span<const uint8_t> bytes, const std::string& file);
// Reads and decodes a WAV file from disk; a missing file is a ContentError too.
AudioClip ReadWavFile(const std::string& path);

// Encodes a clip as a canonical 44-byte-header PCM WAV.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
// Writes a clip to disk; throws std::runtime_error when the file cannot be written.
void WriteWavFile(const std::string& path, const AudioClip& clip);

}  // namespace tt
