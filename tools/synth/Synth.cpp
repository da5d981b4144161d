#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tt::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kEdgeFadeSamples = 64;  // a last-moment fade so a cut-off one-shot never ends in a click

// splitmix64: tiny, fast and the same on every platform, so renders are repeatable.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Signed() { return Unit() * 2.0 - 1.0; }                                             // [-1, 1)

private:
    uint64_t state_;  // advanced by every draw
};

uint64_t SeedOf(const Sound& sound, size_t layerIndex) {
    const Layer& layer = sound.layers[layerIndex];
    if (layer.seed != 0) return static_cast<uint64_t>(layer.seed);
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the name, then the layer's position
    for (unsigned char c : sound.name) h = (h ^ c) * 1099511628211ull;
    return h ^ (layerIndex * 0x9E3779B97F4A7C15ull);
}

// The step discontinuity correction of PolyBLEP, which keeps square and saw from aliasing.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of a periodic wave at `phase` in [0, 1); `dt` is the phase step per sample.
double Oscillate(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: {
            double half = phase + 0.5 - std::floor(phase + 0.5);
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Noise: return 0.0;  // noise is drawn by the caller, it has no phase
    }
    return 0.0;
}

double Fall(double x, bool linear) {
    x = std::clamp(x, 0.0, 1.0);
    double rest = 1.0 - x;
    return linear ? rest : rest * rest * rest;  // the cube falls fast then lingers, like a struck sound
}

// The envelope level at time t of a voice `length` seconds long. Attack and release are shrunk
// together when the voice is too short for both.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, double length) : e_(e) {
        attack_ = e.attack;
        release_ = e.release;
        if (attack_ + release_ > length) {
            double k = length / (attack_ + release_);
            attack_ *= k;
            release_ *= k;
        }
        releaseAt_ = length - release_;
        releaseFrom_ = Held(releaseAt_);
    }
    double At(double t) const {
        if (t < releaseAt_) return Held(t);
        if (release_ <= 0.0) return 0.0;
        return releaseFrom_ * Fall((t - releaseAt_) / release_, e_.linear);
    }

private:
    double Held(double t) const {
        if (t < attack_) return t / attack_;
        t -= attack_;
        if (t < e_.decay) return e_.sustain + (1.0 - e_.sustain) * Fall(t / e_.decay, e_.linear);
        return e_.sustain;
    }
    const Envelope& e_;
    double attack_;        // seconds, after fitting into the length
    double release_;       // likewise
    double releaseAt_;     // when the release begins
    double releaseFrom_;   // the level the release falls from
};

struct Voice {
    double onset = 0.0;        // seconds from the sound's start
    double semitones = 0.0;    // transposition of this voice
    std::vector<float> freqs;  // its notes; empty sounds the layer's freq ramp
    uint64_t seed = 0;         // its noise and phases
};

std::vector<Voice> PlanVoices(const Layer& layer, uint64_t seed) {
    Rng rng(seed);
    const size_t tokens = layer.chords.size();
    const int count = layer.count > 0 ? layer.count : static_cast<int>(std::max<size_t>(tokens, 1));
    const double step = layer.step > 0.0f ? layer.step : layer.length;
    std::vector<Voice> voices;
    for (int k = 0; k < count; ++k) {
        Voice v;
        // Draw every random value before skipping a rest, so adding a rest never reshuffles the rest.
        v.onset = layer.start + (layer.scatter > 0.0f ? rng.Unit() * layer.scatter : k * step);
        v.semitones = layer.transpose * k + (layer.spread > 0.0f ? rng.Signed() * layer.spread : 0.0);
        v.seed = rng.Next();
        if (tokens > 0) {
            v.freqs = layer.chords[static_cast<size_t>(k) % tokens];
            if (v.freqs.empty()) continue;
        }
        voices.push_back(std::move(v));
    }
    return voices;
}

// Adds samples into a buffer; a looping sound wraps them around, a one-shot drops what overhangs.
struct Track {
    std::vector<double> samples;  // the buffer
    bool wrap = false;            // the sound loops

    void Add(long long index, double value) {
        const long long n = static_cast<long long>(samples.size());
        if (wrap)
            index = ((index % n) + n) % n;
        else if (index < 0 || index >= n)
            return;
        samples[static_cast<size_t>(index)] += value;
    }
};

void RenderVoice(const Layer& layer, const Voice& voice, int rate, Track& track) {
    const long long frames = std::llround(layer.length * rate);
    const long long first = std::llround(voice.onset * rate);
    EnvelopeShape env(layer.env, layer.length);
    static const std::vector<std::vector<float>> kFundamental{{1.0f, 1.0f}};
    const auto& partials = layer.partials.empty() ? kFundamental : layer.partials;
    const int copies = layer.unison.voices;
    const double copyGain = 1.0 / std::sqrt(static_cast<double>(copies));
    const size_t notes = std::max<size_t>(voice.freqs.size(), 1);
    // A voice that fills a whole loop joins its own start at the seam, so each partial is tuned
    // (by far less than a cent in practice) to a whole number of cycles over the loop.
    const bool fillsLoop = track.wrap && frames == static_cast<long long>(track.samples.size());

    Rng rng(voice.seed);
    for (size_t note = 0; note < notes; ++note) {
        for (int copy = 0; copy < copies; ++copy) {
            const double detune = copies > 1 ? layer.unison.cents * (static_cast<double>(copy) / (copies - 1) - 0.5) : 0.0;
            auto hzAt = [&](long long i) {
                const double t = static_cast<double>(i) / rate;
                const double x = t / layer.length;
                double base = voice.freqs.empty() ? layer.freq.At(static_cast<float>(x)) : voice.freqs[note];
                double cents = detune;
                if (layer.vibrato.rate > 0.0f) cents += layer.vibrato.cents * std::sin(kTwoPi * layer.vibrato.rate * t);
                return base * std::pow(2.0, (voice.semitones + layer.bend * x) / 12.0 + cents / 1200.0);
            };
            std::vector<double> tune(partials.size(), 1.0);
            if (fillsLoop && layer.wave != Wave::Noise) {
                double cycles = 0.0;
                for (long long i = 0; i < frames; ++i) cycles += hzAt(i) / rate;
                for (size_t p = 0; p < partials.size(); ++p) {
                    double c = cycles * partials[p][0];
                    if (c >= 1.0) tune[p] = std::round(c) / c;
                }
            }
            std::vector<double> phases(partials.size());
            // Copies start at scattered phases so they do not add up into one loud comb.
            for (auto& p : phases) p = copies > 1 ? rng.Unit() : 0.0;
            Rng noise(rng.Next());
            for (long long i = 0; i < frames; ++i) {
                double sample = 0.0;
                if (layer.wave == Wave::Noise) {
                    sample = noise.Signed();
                } else {
                    const double hz = hzAt(i);
                    for (size_t p = 0; p < partials.size(); ++p) {
                        double dt = std::min(hz * partials[p][0] * tune[p] / rate, 0.5);
                        sample += partials[p][1] * Oscillate(layer.wave, phases[p], dt);
                        phases[p] += dt;
                        phases[p] -= std::floor(phases[p]);
                    }
                }
                track.Add(first + i, sample * env.At(static_cast<double>(i) / rate) * copyGain);
            }
        }
    }
}

// One-pole filters, cascaded `poles` times, with cutoffs that sweep across the layer's span.
// A looping sound runs the filter round twice so its state at the start matches the end.
void Filter(const Layer& layer, int rate, double spanStart, double spanEnd, Track& track) {
    if (!layer.lowpass.IsSet() && !layer.highpass.IsSet()) return;
    const size_t n = track.samples.size();
    std::vector<double> lowState(static_cast<size_t>(layer.poles), 0.0);
    std::vector<double> highState(static_cast<size_t>(layer.poles), 0.0);
    std::vector<double> out(n);
    auto coefficient = [rate](double hz) { return 1.0 - std::exp(-kTwoPi * std::min(hz, rate * 0.49) / rate); };
    const double span = std::max(spanEnd - spanStart, 1e-9);
    for (int pass = 0; pass < (track.wrap ? 2 : 1); ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const float x = static_cast<float>(std::clamp((static_cast<double>(i) / rate - spanStart) / span, 0.0, 1.0));
            double v = track.samples[i];
            if (layer.highpass.IsSet()) {
                double a = coefficient(layer.highpass.At(x));
                for (auto& s : highState) {
                    s += a * (v - s);
                    v -= s;
                }
            }
            if (layer.lowpass.IsSet()) {
                double a = coefficient(layer.lowpass.At(x));
                for (auto& s : lowState) {
                    s += a * (v - s);
                    v = s;
                }
            }
            out[i] = v;
        }
    }
    track.samples = std::move(out);
}

void Modulate(const Layer& layer, int rate, uint64_t seed, Track& track) {
    const Modulation& am = layer.am;
    if (am.rate <= 0.0f || am.depth <= 0.0f) return;
    const size_t n = track.samples.size();
    std::vector<double> steps;
    if (am.random) {
        Rng rng(seed ^ 0xA5A5A5A5A5A5A5A5ull);
        steps.resize(static_cast<size_t>(static_cast<double>(n) / rate * am.rate) + 2);
        for (auto& s : steps) s = rng.Unit();
    }
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double dip;
        if (am.random) {
            double pos = t * am.rate;
            size_t k = static_cast<size_t>(pos);
            double f = pos - static_cast<double>(k);
            f = f * f * (3.0 - 2.0 * f);  // smoothstep between the random levels
            dip = steps[k] + (steps[k + 1] - steps[k]) * f;
        } else {
            dip = 0.5 - 0.5 * std::cos(kTwoPi * am.rate * t);
        }
        track.samples[i] *= 1.0 - am.depth * dip;
    }
}

// Feedback echo over one channel; a loop's echoes run round the seam until they settle.
void ApplyEcho(const Echo& echo, int rate, bool wrap, std::vector<double>& channel) {
    const long long n = static_cast<long long>(channel.size());
    const long long d = std::llround(echo.delay * rate);
    if (d <= 0 || echo.mix <= 0.0f || n == 0) return;
    std::vector<double> wet(channel.size(), 0.0);
    const int passes = wrap ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (long long i = 0; i < n; ++i) {
            long long j = i - d;
            if (j < 0) {
                if (!wrap) continue;
                j = ((j % n) + n) % n;
            }
            wet[static_cast<size_t>(i)] = channel[static_cast<size_t>(j)] + echo.feedback * wet[static_cast<size_t>(j)];
        }
    for (long long i = 0; i < n; ++i) channel[static_cast<size_t>(i)] += echo.mix * wet[static_cast<size_t>(i)];
}

double EchoTail(const Echo& echo) {
    if (echo.delay <= 0.0f || echo.mix <= 0.0f) return 0.0;
    double repeats = echo.feedback > 0.0f ? std::ceil(std::log(0.001) / std::log(echo.feedback)) : 1.0;
    return std::min(echo.delay * repeats, 4.0);
}

}  // namespace

AudioClip Render(const Sound& sound, int rate) {
    std::vector<std::vector<Voice>> plans;
    double end = 0.0;
    for (size_t l = 0; l < sound.layers.size(); ++l) {
        plans.push_back(PlanVoices(sound.layers[l], SeedOf(sound, l)));
        for (const Voice& v : plans.back()) end = std::max(end, v.onset + sound.layers[l].length);
    }
    const double seconds = sound.duration > 0.0f ? sound.duration : end + EchoTail(sound.echo);
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * rate)));

    std::vector<std::vector<double>> mix(static_cast<size_t>(sound.channels), std::vector<double>(frames, 0.0));
    for (size_t l = 0; l < sound.layers.size(); ++l) {
        const Layer& layer = sound.layers[l];
        Track track{std::vector<double>(frames, 0.0), sound.loop};
        double spanStart = std::numeric_limits<double>::max(), spanEnd = 0.0;
        for (const Voice& v : plans[l]) {
            RenderVoice(layer, v, rate, track);
            spanStart = std::min(spanStart, v.onset);
            spanEnd = std::max(spanEnd, v.onset + layer.length);
        }
        if (plans[l].empty()) continue;
        Filter(layer, rate, spanStart, spanEnd, track);
        Modulate(layer, rate, SeedOf(sound, l), track);
        const double angle = (layer.pan + 1.0) * kTwoPi / 8.0;  // equal-power pan
        const double gains[2] = {sound.channels == 1 ? 1.0 : std::cos(angle) * std::sqrt(2.0), std::sin(angle) * std::sqrt(2.0)};
        for (size_t c = 0; c < mix.size(); ++c)
            for (size_t i = 0; i < frames; ++i) mix[c][i] += track.samples[i] * layer.gain * gains[c];
    }
    for (auto& channel : mix) ApplyEcho(sound.echo, rate, sound.loop, channel);

    double peak = 0.0, power = 0.0;
    for (auto& channel : mix)
        for (double v : channel) {
            peak = std::max(peak, std::abs(v));
            power += v * v;
        }
    double gain = 0.0;
    if (peak > 0.0) {
        gain = std::pow(10.0, sound.normalize.peak / 20.0) / peak;
        double rms = std::sqrt(power / static_cast<double>(frames * mix.size()));
        if (sound.normalize.rms < 0.0f) gain = std::min(gain, std::pow(10.0, sound.normalize.rms / 20.0) / rms);
    }

    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = sound.channels;
    clip.samples.resize(frames * mix.size());
    for (size_t i = 0; i < frames; ++i) {
        double fade = 1.0;
        if (!sound.loop && frames > kEdgeFadeSamples && i >= frames - kEdgeFadeSamples)
            fade = static_cast<double>(frames - 1 - i) / kEdgeFadeSamples;
        for (size_t c = 0; c < mix.size(); ++c) {
            double v = std::clamp(mix[c][i] * gain * fade * 32767.0, -32768.0, 32767.0);
            clip.samples[i * mix.size() + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return clip;
}

Levels Measure(const AudioClip& clip) {
    double peak = 0.0, power = 0.0;
    for (int16_t s : clip.samples) {
        double v = s / 32767.0;
        peak = std::max(peak, std::abs(v));
        power += v * v;
    }
    auto db = [](double v) { return v > 0.0 ? 20.0 * std::log10(v) : -std::numeric_limits<double>::infinity(); };
    double rms = clip.samples.empty() ? 0.0 : std::sqrt(power / static_cast<double>(clip.samples.size()));
    return {db(peak), db(rms)};
}

}  // namespace tt::synth
