// Rendering the game's clips: the 24 s stereo music loop is the long pole of the sound build.
#include <benchmark/benchmark.h>

#include "tools/synth/Synth.h"

namespace tt::synth {
namespace {

// Reading the recipes and finding the sound happen before the loop, so only Render is timed. The
// pointer found leads into the book, which therefore has to live until the loop ends.
void BM_RenderRecipe(benchmark::State& state, const char* name) {
    RecipeBook book = ReadRecipeFile(std::string(TT_SOURCE_DIR) + "/assets/sounds/recipes.json");
    const Sound* sound = nullptr;
    for (const Sound& s : book.sounds)
        if (s.name == name) sound = &s;
    if (!sound) {
        // Reached when no sound has the given name; returning here keeps the loop from
        // dereferencing null.
        state.SkipWithError("no such recipe");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Render(*sound, book.sampleRate));
}
BENCHMARK_CAPTURE(BM_RenderRecipe, Background, "Background")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, CoinPickup, "CoinPickup")->Unit(benchmark::kMillisecond);

// One iteration renders the whole book, so the time is the sum over its sounds.
void BM_RenderAllRecipes(benchmark::State& state) {
    RecipeBook book = ReadRecipeFile(std::string(TT_SOURCE_DIR) + "/assets/sounds/recipes.json");
    for (auto _ : state)
        for (const Sound& s : book.sounds) benchmark::DoNotOptimize(Render(s, book.sampleRate));
}
BENCHMARK(BM_RenderAllRecipes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt::synth
