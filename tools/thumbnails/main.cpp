// tidetail-thumbnails: renders the round thumbnails the shop shows for each tail pattern and hair
// colour of the catalogue ("pattern-<name>.png", "hair-<name>.png", 128 pixels), through the
// same offscreen GL device the headless game uses. assets/catalogues/thumbs holds its output:
//   build/tools/thumbnails/tidetail-thumbnails assets/catalogues/thumbs [ASSET_ROOT]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "tools/thumbnails/LookSwatches.h"

namespace {

// Together with kSize this makes each thumbnail pixel the average of 4 by 4 frame pixels (512 /
// 128). Keep the ratio whole when changing either, because WriteRoundThumb drops the fraction of
// its box side.
constexpr int kHalf = 256;  // frame pixels to each side of a look's centre
constexpr int kSize = 128;  // thumbnail pixels each way

}  // namespace

// Exits 2 on a wrong argument count, and 1 when there is no device, the catalogue fails to load or
// a picture fails. The first failed picture ends the run, and those written before it stay in the
// folder.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tidetail-thumbnails OUT_FOLDER [ASSET_ROOT]\n");
        return 2;
    }
    const std::string out = argv[1];
    // Has to precede LoadCatalogueLooks, which names the catalogue relative to this root.
    tt::Assets::SetRoot(argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(TT_SOURCE_DIR) / "assets");
    tt::RegisterRenderTypes();
    tt::WindowOptions options;
    options.headless = true;
    std::string why;
    auto device = tt::RenderDevice::Create(options, &why);
    if (!device) {
        std::fprintf(stderr, "tidetail-thumbnails: no offscreen GL device: %s\n", why.c_str());
        return 1;
    }
    tt::Renderer renderer(*device);
    tt::Screen::width = device->width();  // what the camera projects onto
    tt::Screen::height = device->height();
    std::error_code error;
    // The error_code overload reports failure without throwing; a folder that could not be made
    // surfaces at the first write in `shoot`.
    std::filesystem::create_directories(out, error);

    tt::CatalogueLooks looks;
    try {
        looks = tt::LoadCatalogueLooks();
    } catch (const tt::ContentError& e) {
        std::fprintf(stderr, "tidetail-thumbnails: %s\n", e.what());
        return 1;
    }
    int written = 0;
    // Each picture gets a scene of its own, so no part of one look shows up in the next. `build`
    // adds the look after the camera and sun are in place and before the render.
    auto shoot = [&](const std::string& file, const std::function<void(tt::Scene&)>& build, glm::vec3 eye, glm::vec3 target) {
        tt::Scene scene("thumb", 0);
        tt::Camera* camera = tt::StageLooks(scene, eye, target, 30);
        build(scene);
        renderer.Render(scene);
        tt::Image frame;
        // Projects with the Screen size set above, so that must match the device's frame for the
        // crop to centre on the look.
        const glm::vec3 centre = camera->WorldToScreenPoint(target);
        // The crop runs only once a frame has been captured; either failure gives the same
        // message.
        if (!device->CaptureFrame(frame) ||
            !tt::WriteRoundThumb(frame, {centre.x, centre.y}, kHalf, kSize, out + "/" + file)) {
            std::fprintf(stderr, "tidetail-thumbnails: cannot write %s/%s\n", out.c_str(), file.c_str());
            return false;
        }
        ++written;
        return true;
    };
    for (const tt::Look& p : looks.patterns)
        if (!shoot("pattern-" + p.name + ".png", [&](tt::Scene& s) { tt::PutSwatch(s, p, {0, 0, 0}, false); },
                   {0.1f, 0.05f, -9.5f}, {0.1f, 0.05f, 0}))
            return 1;
    // A hair colour is shown as one ball, from 4.6 units away instead of 9.5, so it appears about
    // twice as large as it would at the patterns' distance.
    for (const tt::Look& h : looks.hairs)
        if (!shoot("hair-" + h.name + ".png",
                   [&](tt::Scene& s) { tt::PutPart(s, tt::PrimitiveKind::Sphere, {0, 0, 0}, h.tail)->radius = 0.62f; },
                   {0, 0, -4.6f}, {0, 0, 0}))
            return 1;
    std::printf("tidetail-thumbnails: %d thumbnails in %s\n", written, out.c_str());
    return 0;
}
