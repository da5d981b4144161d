// synth: renders the game's sound clips from a recipe file.
//   synth assets/sounds/recipes.json assets/sounds            every sound
//   synth assets/sounds/recipes.json /tmp/out CoinPickup Click only these
// Prints one line per clip with its length and levels; exits 1 on a broken recipe.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/WavFile.h"
#include "tools/synth/Synth.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: synth <recipes.json> <output folder> [sound names...]\n");
        return 2;
    }
    try {
        tt::synth::RecipeBook book = tt::synth::ReadRecipeFile(argv[1]);
        std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        const std::set<std::string> wanted(argv + 3, argv + argc);
        std::set<std::string> unknown = wanted;
        for (const auto& sound : book.sounds) {
            if (!wanted.empty() && !wanted.count(sound.name)) continue;
            unknown.erase(sound.name);
            tt::AudioClip clip = tt::synth::Render(sound, book.sampleRate);
            tt::WriteWavFile((out / (sound.name + ".wav")).string(), clip);
            tt::synth::Levels levels = tt::synth::Measure(clip);
            std::printf("%-18s %6.2f s  %d ch  peak %6.1f dBFS  rms %6.1f dBFS%s\n", sound.name.c_str(),
                        clip.duration(), clip.channels, levels.peakDb, levels.rmsDb, sound.loop ? "  loop" : "");
        }
        for (const auto& name : unknown) std::fprintf(stderr, "synth: no sound named %s\n", name.c_str());
        return unknown.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth: %s\n", e.what());
        return 1;
    }
}
