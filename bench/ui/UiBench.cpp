// UI costs per frame: building the draw list of a busy screen, hit testing, text layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

// A HUD-like screen: `panels` panels, each with an image, a button and a four-character label,
// under a grid layout.
Scene& BusyScreen(int panels) {
    Screen::width = 540;
    Screen::height = 960;
    // The runtime takes ownership of the scene, so callers hold only a reference and must finish
    // with it before Runtime::Shutdown.
    Runtime::SetActiveScene(std::make_unique<Scene>("bench", 0));
    Scene& scene = *Runtime::ActiveScene();
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* grid = scene.CreateObject("Grid", canvas);
    RectTransform::Of(*grid);
    // Six columns put 24 panels in four full rows and 96 panels in sixteen.
    grid->AddComponent<GridLayout>()->columns = 6;
    for (int i = 0; i < panels; ++i) {
        GameObject* panel = scene.CreateObject("Panel", grid);
        panel->AddComponent<RectTransform>();
        panel->AddComponent<UIImage>();
        panel->AddComponent<Button>();
        GameObject* text = scene.CreateObject("Label", panel);
        RectTransform::Of(*text);
        // Counting from 1000 keeps each label at four characters: 96 panels run from 1000 to 1095,
        // and the width holds up to 9000 panels.
        text->AddComponent<Label>()->text = std::to_string(1000 + i);
    }
    return scene;
}

void BM_DrawBusyScreen(benchmark::State& state) {
    Scene& scene = BusyScreen(static_cast<int>(state.range(0)));
    DrawList2D list;
    for (auto _ : state) {
        UiSystem::Draw(scene, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    // Read after the timed loop, so it reports what the list holds once the last pass is done.
    state.counters["quads"] = static_cast<double>(list.quads.size());
    Runtime::Shutdown();
}
BENCHMARK(BM_DrawBusyScreen)->Arg(24)->Arg(96);

void BM_HitTestBusyScreen(benchmark::State& state) {
    Scene& scene = BusyScreen(static_cast<int>(state.range(0)));
    // The point lies inside the 540 by 960 screen that BusyScreen sets. DoNotOptimize keeps the
    // compiler from dropping a result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::HitTest(scene, {200, 300}).button);
    Runtime::Shutdown();
}
BENCHMARK(BM_HitTestBusyScreen)->Arg(24)->Arg(96);

// Needs no scene, so nothing is shut down. Font, style and layout are prepared outside the loop,
// which leaves only the layout call timed.
void BM_LayoutText(benchmark::State& state) {
    auto font = Font::Default();
    TextStyle style;
    style.size = 48;
    style.wrap = true;
    TextLayout layout;
    for (auto _ : state) {
        LayoutText(*font, "Not Enough Pearls! Come back when the shells are full.", style, {0, 0}, {600, 300}, 0.5f, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayoutText);

}  // namespace
}  // namespace tt
