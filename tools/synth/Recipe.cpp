/*
 * Turns recipe text into a checked RecipeBook. ReadRecipeFile loads the bytes and hands them to
 * ParseRecipes, which parses the JSON, reads the book-wide settings, then fills, validates and
 * appends the sounds one at a time. The Reflect functions tie JSON keys to struct members, and the
 * Ramp codec reads values that may sweep. Validation also does work: it expands each layer's notes
 * text into the chords the renderer plays, so a Layer is not ready to render before Validate has
 * run. One context carries the file name and the current JSON path through all of it.
 */
#include "tools/synth/Recipe.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace tt::synth {

// With 200 to 800 at x = 0.5, the exponential curve gives 200 * 4^0.5 = 400 and the linear one
// 500. The ratio form needs both ends above zero, so otherwise an exponential ramp falls back to
// the straight line.
float Ramp::At(float x) const {
    if (from == to) return from;
    if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

void Envelope::Reflect(Fields<Envelope>& f) {
    f.Field("attack", &Envelope::attack)
        .Field("decay", &Envelope::decay)
        .Field("sustain", &Envelope::sustain)
        .Field("release", &Envelope::release)
        .Field("linear", &Envelope::linear);
}
void Modulation::Reflect(Fields<Modulation>& f) {
    f.Field("rate", &Modulation::rate).Field("depth", &Modulation::depth).Field("random", &Modulation::random);
}
void Vibrato::Reflect(Fields<Vibrato>& f) { f.Field("rate", &Vibrato::rate).Field("cents", &Vibrato::cents); }
void Unison::Reflect(Fields<Unison>& f) { f.Field("voices", &Unison::voices).Field("cents", &Unison::cents); }
void Echo::Reflect(Fields<Echo>& f) {
    f.Field("delay", &Echo::delay).Field("feedback", &Echo::feedback).Field("mix", &Echo::mix);
}
void Normalize::Reflect(Fields<Normalize>& f) { f.Field("peak", &Normalize::peak).Field("rms", &Normalize::rms); }

// `chords` is left out on purpose: it is derived from `notes` by ParseNotes and is not a recipe
// key.
void Layer::Reflect(Fields<Layer>& f) {
    f.Field("wave", &Layer::wave)
        .Field("freq", &Layer::freq)
        .Field("notes", &Layer::notes)
        .Field("count", &Layer::count)
        .Field("start", &Layer::start)
        .Field("step", &Layer::step)
        .Field("scatter", &Layer::scatter)
        .Field("length", &Layer::length)
        .Field("transpose", &Layer::transpose)
        .Field("spread", &Layer::spread)
        .Field("bend", &Layer::bend)
        .Field("gain", &Layer::gain)
        .Field("pan", &Layer::pan)
        .Field("env", &Layer::env)
        .Field("lowpass", &Layer::lowpass)
        .Field("highpass", &Layer::highpass)
        .Field("poles", &Layer::poles)
        .Field("am", &Layer::am)
        .Field("vibrato", &Layer::vibrato)
        .Field("unison", &Layer::unison)
        .Field("partials", &Layer::partials)
        .Field("seed", &Layer::seed);
}

void Sound::Reflect(Fields<Sound>& f) {
    f.Field("name", &Sound::name)
        .Field("duration", &Sound::duration)
        .Field("loop", &Sound::loop)
        .Field("channels", &Sound::channels)
        .Field("normalize", &Sound::normalize)
        .Field("echo", &Sound::echo)
        .Field("layers", &Sound::layers);
}

// Writes `hz` only on success. A token starting with A to G must be a full note name and is never
// retried as a number; anything else must be a number from end to end.
bool NoteFrequency(std::string_view token, float& hz) {
    if (token.empty()) return false;
    // Octave numbers change at C, so A and B sit at 9 and 11, above the C of the same octave.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = token[0];
    if (letter >= 'A' && letter <= 'G') {
        int semis = kSemitone[letter - 'A'];
        size_t i = 1;
        if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semis += token[i++] == '#' ? 1 : -1;
        if (i >= token.size()) return false;
        bool negative = token[i] == '-';
        if (negative) ++i;
        // Exactly one octave digit must remain, so "C10" and "C4x" both fail.
        if (i + 1 != token.size() || token[i] < '0' || token[i] > '9') return false;
        int octave = (token[i] - '0') * (negative ? -1 : 1);
        // A4 gives 12 * 5 + 9 = 69, which is 440 Hz. Bb3 gives 12 * 4 + 11 - 1 = 58, about 233.1
        // Hz. The lowest octaves can go negative, which the formula still handles.
        int midi = 12 * (octave + 1) + semis;
        hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
        return true;
    }
    std::string text(token);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Written as !(v > 0.0) so that NaN is rejected along with zero and negatives.
    if (end != text.c_str() + text.size() || !(v > 0.0)) return false;
    hz = static_cast<float>(v);
    return true;
}

namespace {

// Gives the field readers a file name for errors. Recipes refer to no game objects, so every
// lookup resolves to null.
class RecipeContext : public LoadContext {
public:
    explicit RecipeContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const override { return file_; }
    GameObject* ResolveObject(std::string_view) override { return nullptr; }

private:
    std::string file_;  // the recipe file, for errors
};

// Puts `field` on the JSON path only while the failure is reported, so callers must not already
// have that field in scope.
void Check(LoadContext& ctx, const char* field, bool ok, const std::string& expected) {
    if (ok) return;
    PathScope scope(ctx, field);
    ctx.Fail("expected " + expected);
}

// Appends one entry to `chords` per token, so it expects `chords` to start empty. "C4+E4 . G4"
// yields entries of two, zero and one frequencies; the empty one keeps the rest's place in the
// voice timing.
void ParseNotes(Layer& layer, LoadContext& ctx) {
    std::istringstream in(layer.notes);
    std::string token;
    while (in >> token) {
        std::vector<float> chord;
        if (token != ".") {
            std::istringstream parts(token);
            std::string part;
            while (std::getline(parts, part, '+')) {
                float hz = 0.0f;
                if (!NoteFrequency(part, hz)) {
                    PathScope scope(ctx, "notes");
                    ctx.Fail("\"" + part + "\" is not a note (C4, F#3, Bb5), a frequency in Hz, or a rest (.)");
                }
                chord.push_back(hz);
            }
        }
        layer.chords.push_back(std::move(chord));
    }
}

// Takes the layer by reference to non-const because ParseNotes fills its chords at the end.
void Validate(Layer& layer, LoadContext& ctx) {
    Check(ctx, "length", layer.length > 0.0f && layer.length <= 60.0f, "a voice length in (0, 60] seconds");
    Check(ctx, "count", layer.count >= 0 && layer.count <= 4096, "a voice count in 0..4096");
    Check(ctx, "start", layer.start >= 0.0f, "a start time of 0 or more seconds");
    Check(ctx, "step", layer.step >= 0.0f, "a step of 0 or more seconds");
    Check(ctx, "scatter", layer.scatter >= 0.0f, "a scatter of 0 or more seconds");
    Check(ctx, "poles", layer.poles >= 1 && layer.poles <= 8, "1 to 8 filter poles");
    Check(ctx, "freq", layer.freq.from > 0.0f && layer.freq.to > 0.0f, "a frequency above 0 Hz");
    // Both ends at 0 means no filter and passes, but 200 to 0 is refused: once a cutoff is set,
    // both ends must be positive.
    auto cutoffOk = [](const Ramp& r) { return !r.IsSet() || (r.from > 0.0f && r.to > 0.0f); };
    Check(ctx, "lowpass", cutoffOk(layer.lowpass), "a cutoff above 0 Hz");
    Check(ctx, "highpass", cutoffOk(layer.highpass), "a cutoff above 0 Hz");
    Check(ctx, "pan", layer.pan >= -1.0f && layer.pan <= 1.0f, "a pan in -1..1");
    {
        // The inner block ends the "env" scope before the later checks, which belong to the layer
        // itself.
        PathScope scope(ctx, "env");
        const Envelope& e = layer.env;
        Check(ctx, "sustain", e.sustain >= 0.0f && e.sustain <= 1.0f, "a sustain level in 0..1");
        Check(ctx, "attack", e.attack >= 0.0f, "0 or more seconds");
        Check(ctx, "decay", e.decay >= 0.0f, "0 or more seconds");
        Check(ctx, "release", e.release >= 0.0f, "0 or more seconds");
    }
    Check(ctx, "unison", layer.unison.voices >= 1 && layer.unison.voices <= 8, "1 to 8 unison voices");
    Check(ctx, "am", layer.am.depth >= 0.0f && layer.am.depth <= 1.0f && layer.am.rate >= 0.0f,
          "a modulation depth in 0..1 and a rate of 0 or more");
    for (size_t i = 0; i < layer.partials.size(); ++i) {
        PathScope scope(ctx, "partials");
        const auto& p = layer.partials[i];
        // The size test comes first so p[0] is never read from an empty pair. RenderVoice indexes
        // both elements without checking and relies on this.
        Check(ctx, std::to_string(i).c_str(), p.size() == 2 && p[0] > 0.0f, "a [ratio, gain] pair with a ratio above 0");
    }
    ParseNotes(layer, ctx);
    // Notes made only of spaces produce no tokens, and PlanVoices would then play `freq` as if no
    // notes had been given.
    if (!layer.notes.empty() && layer.chords.empty()) Check(ctx, "notes", false, "at least one note or rest");
}

void Validate(Sound& sound, LoadContext& ctx) {
    bool nameOk = !sound.name.empty();
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char c : sound.name) nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    Check(ctx, "name", nameOk, "a name of letters, digits, '_' and '-' (it names the file)");
    Check(ctx, "duration", sound.duration >= 0.0f && sound.duration <= 120.0f, "a duration in 0..120 seconds");
    // A loop wraps its tails at a fixed length, so it cannot take its length from the last voice.
    Check(ctx, "loop", !sound.loop || sound.duration > 0.0f, "a duration for a looping sound");
    Check(ctx, "channels", sound.channels == 1 || sound.channels == 2, "1 or 2 channels");
    Check(ctx, "normalize", sound.normalize.peak <= 0.0f && sound.normalize.rms <= 0.0f, "levels in dBFS (0 or below)");
    // Feedback stays below 1 so that repeats die away; EchoTail also divides by its logarithm.
    Check(ctx, "echo", sound.echo.delay >= 0.0f && sound.echo.feedback >= 0.0f && sound.echo.feedback <= 0.95f,
          "a delay of 0 or more seconds and a feedback in 0..0.95");
    Check(ctx, "layers", !sound.layers.empty(), "at least one layer");
    // Opened after the check above, which adds "layers" to the path itself.
    PathScope layers(ctx, "layers");
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        PathScope scope(ctx, std::to_string(i));
        Validate(sound.layers[i], ctx);
    }
}

struct BookHeader {
    int sampleRate = 44100;  // of every clip
    Normalize normalize;     // the default every sound starts from
    static void Reflect(Fields<BookHeader>& f) {
        f.Field("sampleRate", &BookHeader::sampleRate).Field("normalize", &BookHeader::normalize);
    }
};

}  // namespace

RecipeBook ParseRecipes(const std::string& text, const std::string& file) {
    Json root;
    try {
        root = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw ContentError(file, "", std::string("invalid JSON: ") + e.what());
    }
    RecipeContext ctx(file);
    // The order of the tests matters: indexing a missing key on a non-const Json object would
    // insert it.
    if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_array())
        ctx.Fail("expected an object with a \"sounds\" array");
    // The list is copied out and then erased, so the header read does not meet "sounds" as an
    // unknown field.
    Json sounds = root["sounds"];
    root.erase("sounds");
    BookHeader header;
    ReadFields(FieldsOf<BookHeader>(), root, &header, ctx);
    Check(ctx, "sampleRate", header.sampleRate >= 8000 && header.sampleRate <= 96000, "a sample rate in 8000..96000");

    RecipeBook book;
    book.sampleRate = header.sampleRate;
    std::set<std::string> names;
    PathScope list(ctx, "sounds");
    for (size_t i = 0; i < sounds.size(); ++i) {
        PathScope scope(ctx, std::to_string(i));
        Sound sound;
        sound.normalize = header.normalize;  // a sound's own normalize overrides it field by field
        ReadFields(FieldsOf<Sound>(), sounds[i], &sound, ctx);
        Validate(sound, ctx);
        // insert().second is false when the name is already in the set, so the error lands on the
        // later of two duplicates.
        Check(ctx, "name", names.insert(sound.name).second, "a name no other sound has");
        book.sounds.push_back(std::move(sound));
    }
    return book;
}

// An empty file opens fine but fails in ParseRecipes as invalid JSON.
RecipeBook ReadRecipeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot open the recipe file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecipes(text.str(), path);
}

}  // namespace tt::synth

namespace tt {

// A plain number sets both ends equal, and At then returns it without looking at the curve.
void Codec<synth::Ramp>::Read(const Json& j, synth::Ramp& out, LoadContext& ctx) {
    if (j.is_number()) {
        out.from = out.to = j.get<float>();
        return;
    }
    if (!j.is_object() || !j.contains("from") || !j.contains("to") || !j["from"].is_number() || !j["to"].is_number())
        ctx.Fail("expected " + Expected());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "from" && it.key() != "to" && it.key() != "curve") {
            PathScope scope(ctx, it.key());
            ctx.Fail("unknown field \"" + it.key() + "\" (known: from, to, curve)");
        }
    out.from = j["from"].get<float>();
    out.to = j["to"].get<float>();
    // An object without "curve" sweeps exponentially, unlike a default-constructed Ramp.
    out.exponential = true;
    if (j.contains("curve")) {
        PathScope scope(ctx, "curve");
        if (j["curve"] == "linear")
            out.exponential = false;
        else if (j["curve"] != "exp")
            ctx.Fail("expected \"exp\" or \"linear\"");
    }
}

// Equal ends collapse to a plain number, losing only a curve that has no effect. Otherwise the
// curve is written out, since Read would take a missing one as "exp".
OrderedJson Codec<synth::Ramp>::Write(const synth::Ramp& r) {
    if (r.from == r.to) return r.from;
    return OrderedJson{{"from", r.from}, {"to", r.to}, {"curve", r.exponential ? "exp" : "linear"}};
}

}  // namespace tt
