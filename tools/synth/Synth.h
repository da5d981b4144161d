// Synth: renders one sound recipe to a clip. Voices are mixed in floating point, filtered and
// modulated per layer, echoed over the whole mix, normalised to the recipe's loudness and then
// quantised to 16 bits. The same recipe always renders the same samples: every random choice
// comes from a seed fixed by the recipe.
// Depends on: Recipe, audio/AudioClip.
#pragma once
#include "platform/audio/AudioClip.h"
#include "tools/synth/Recipe.h"

namespace tt::synth {

AudioClip Render(const Sound& sound, int sampleRate);

// Level measures of a clip in dBFS (full scale is a sample of 32767); -inf for silence.
struct Levels {
    double peakDb = 0.0;  // the loudest sample
    double rmsDb = 0.0;   // the average power
};
Levels Measure(const AudioClip& clip);

}  // namespace tt::synth
