// Recipe: the sound recipes the synthesiser renders, read from a JSON file (comments allowed).
//
//   { "sampleRate": 44100,
//     "normalize": { "peak": -1, "rms": -18 },          // defaults for every sound
//     "sounds": [
//       { "name": "CoinPickup", "echo": { "delay": 0.08, "feedback": 0.3, "mix": 0.3 },
//         "layers": [ { "wave": "sine", "notes": "E6 B6", "step": 0.07, "length": 0.5,
//                       "env": { "attack": 0.002, "decay": 0.15, "sustain": 0.2, "release": 0.3 },
//                       "partials": [[1, 1], [2.76, 0.25]] } ] } ] }
//
// A sound is a mix of layers. A layer is a train of voices of one oscillator: one voice per token
// of `notes` (a note name "C#5", a frequency "440", a chord "C4+E4+G4", a rest "."), repeated to
// `count` voices, `step` seconds apart from `start` (or at random times within `scatter`), each
// `length` seconds long under the layer's ADSR envelope. Without notes a layer sounds `freq`,
// which may sweep: a number, or { "from": 200, "to": 800, "curve": "exp" | "linear" }. Filter
// cutoffs sweep the same way across the layer. A looping sound wraps its tails onto its start so
// the clip repeats without a seam. Unknown fields and bad values are ContentErrors with the JSON path.
// Depends on: content/Reflect (field declarations), content/ContentError.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Reflect.h"

namespace tt::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A value that moves from `from` to `to` over a voice or a layer; a plain number holds still.
struct Ramp {
    float from = 0.0f;         // value at the start
    float to = 0.0f;           // value at the end
    bool exponential = false;  // glides by ratio (natural for pitch and cutoff) rather than by difference

    float At(float x) const;   // x in 0..1
    bool IsSet() const { return from > 0.0f || to > 0.0f; }  // cutoffs: 0 means no filter
};

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.0f;     // seconds from full level down to the sustain level
    float sustain = 1.0f;   // level held until the release, 0..1
    float release = 0.05f;  // seconds from the held level to silence, ending with the voice
    bool linear = false;    // straight decay and release instead of the natural fast-then-slow fall
    static void Reflect(Fields<Envelope>& f);
};

// Amplitude modulation: tremolo (sine) or crackle (random, for tearing and fizz).
struct Modulation {
    float rate = 0.0f;    // cycles (or random steps) per second; 0 is off
    float depth = 0.0f;   // 0..1, how far the level dips
    bool random = false;  // smoothed random steps instead of a sine
    static void Reflect(Fields<Modulation>& f);
};

// Slow pitch wobble, for held notes.
struct Vibrato {
    float rate = 0.0f;   // wobbles per second; 0 is off
    float cents = 0.0f;  // depth either side
    static void Reflect(Fields<Vibrato>& f);
};

// Copies of each voice, detuned against each other, for a wider, softer tone.
struct Unison {
    int voices = 1;       // copies of each voice (1 is plain)
    float cents = 0.0f;   // total detune spread across the copies
    static void Reflect(Fields<Unison>& f);
};

struct Echo {
    float delay = 0.0f;     // seconds between repeats; 0 is off
    float feedback = 0.0f;  // 0..0.95, how much each repeat keeps
    float mix = 0.0f;       // level of the repeats against the dry sound
    static void Reflect(Fields<Echo>& f);
};

// The level a finished sound is scaled to, so every clip sits at a consistent loudness.
struct Normalize {
    float peak = -1.0f;  // dBFS ceiling of the loudest sample
    float rms = 0.0f;    // dBFS target of the average level; 0 normalises by peak alone
    static void Reflect(Fields<Normalize>& f);
};

struct Layer {
    Wave wave = Wave::Sine;   // the oscillator
    Ramp freq{440, 440};      // Hz, for a layer without notes
    std::string notes;        // space-separated tokens, one per voice (see the file comment)
    int count = 0;            // voices in the train; 0 is one per token (or one without notes)
    float start = 0.0f;       // seconds from the sound's start to the first voice
    float step = 0.0f;        // seconds between voice onsets; 0 is `length`
    float scatter = 0.0f;     // > 0: onsets at random within this many seconds after `start`
    float length = 0.5f;      // seconds each voice lasts, release included
    float transpose = 0.0f;   // semitones added per voice (rising ticks)
    float spread = 0.0f;      // random semitones either side per voice (bubbles)
    float bend = 0.0f;        // semitones each voice glides over its length
    float gain = 1.0f;        // level in the mix
    float pan = 0.0f;         // -1 left .. 1 right, for stereo sounds
    Envelope env;             // the shape of every voice
    Ramp lowpass;             // cutoff in Hz across the layer; unset is no filter
    Ramp highpass;            // likewise
    int poles = 1;            // one-pole stages per filter (1: 6 dB per octave)
    Modulation am;            // tremolo or crackle over the layer
    Vibrato vibrato;          // pitch wobble of each voice
    Unison unison;            // detuned copies of each voice
    std::vector<std::vector<float>> partials;  // [ratio, gain] pairs summed per voice; empty is [[1, 1]]
    int seed = 0;             // noise and scatter seed; 0 derives one from the sound's name

    std::vector<std::vector<float>> chords;  // parsed `notes`: the frequencies of each voice, empty for a rest
    static void Reflect(Fields<Layer>& f);
};

struct Sound {
    std::string name;          // the clip's name; the file is <name>.wav
    float duration = 0.0f;     // seconds; 0 is until the last voice (and its echoes) ends
    bool loop = false;         // the end wraps onto the start for seamless repetition
    int channels = 1;          // 1 mono, 2 stereo (layers are panned)
    Normalize normalize;       // loudness of the finished clip
    Echo echo;                 // repeats over the whole mix
    std::vector<Layer> layers; // mixed together
    static void Reflect(Fields<Sound>& f);
};

struct RecipeBook {
    int sampleRate = 44100;     // of every clip
    std::vector<Sound> sounds;  // in file order
};

// Parses recipe text; `file` names it in errors.
RecipeBook ParseRecipes(const std::string& text, const std::string& file);
RecipeBook ReadRecipeFile(const std::string& path);
// The frequency of a note name ("A4" is 440, "C#5", "Bb3") or a number of Hz; false if neither.
bool NoteFrequency(std::string_view token, float& hz);

}  // namespace tt::synth

namespace tt {
template <> struct EnumNames<synth::Wave> {
    static constexpr std::array names{"sine", "square", "saw", "triangle", "noise"};
};
template <> struct Codec<synth::Ramp> {
    static void Read(const Json& j, synth::Ramp& out, LoadContext& ctx);
    static OrderedJson Write(const synth::Ramp& r);
    static std::string Expected() { return "a number or {\"from\", \"to\", \"curve\"}"; }
};
}  // namespace tt
