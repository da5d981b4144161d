/*
 * Turns rows of the character catalogue into materials, sets them up as lit primitives, and cuts a
 * finished frame down to a round PNG. LoadCatalogueLooks yields the Look values whose materials
 * PutSwatch hands to PutPart, one primitive at a time, in a scene that StageLooks has given its
 * camera and sun. Backdrop and ambient colours go into the global RenderSettings::current, so they
 * outlast the scene. WriteRoundThumb touches no scene: it works on the pixels of a frame already
 * captured.
 */
#include "tools/thumbnails/LookSwatches.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/content/Assets.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace tt {
namespace {

// A file called "tail" takes its folder's name, since the stem would be the same for each such
// pattern: "x/coral/tail.mat" gives "coral", while "x/red.mat" gives "red". The thumbnail tool
// builds file names from the result, so two patterns sharing a name would overwrite each other's
// picture.
std::string NameOf(const std::string& path) {
    std::filesystem::path p(path);
    return p.stem() == "tail" ? p.parent_path().filename().string() : p.stem().string();
}

MaterialPtr Load(const Json& j, const char* key) {
    return Material::Shared(Assets::Load<Material>(j[key].get<std::string>()));
}

}  // namespace

CatalogueLooks LoadCatalogueLooks() {
    CatalogueLooks looks;
    const Json catalogue = Assets::ReadJson("catalogues/CharacterManager.json")["components"][0];
    for (const Json& p : catalogue["tailPatterns"])
        looks.patterns.push_back({NameOf(p["bottomMaterial"]), Load(p, "bottomMaterial"), Load(p, "finMaterial"),
                                  Load(p, "topMaterial"), Load(p, "pickupMaterial")});
    // Only `tail` is set here and for skins. Draw these looks with PutPart and `tail`; PutSwatch
    // would pass on the null fin and top.
    for (const Json& h : catalogue["hairsMaterial"])
        looks.hairs.push_back({NameOf(h["material"]), Load(h, "material"), nullptr, nullptr, nullptr});
    // A skin row is the material path itself, not an object with a key, so Load does not fit.
    for (const Json& s : catalogue["skinsMaterials"])
        looks.skins.push_back({NameOf(s), Material::Shared(Assets::Load<Material>(s.get<std::string>())), nullptr,
                               nullptr, nullptr});
    return looks;
}

Camera* StageLooks(Scene& scene, glm::vec3 eye, glm::vec3 target, float fov) {
    RenderSettings::current.skyTop = {0.16f, 0.52f, 0.72f, 1};
    RenderSettings::current.skyHorizon = {0.5f, 0.84f, 0.88f, 1};
    RenderSettings::current.skyBottom = {0.3f, 0.66f, 0.74f, 1};
    RenderSettings::current.ambientSky = {0.55f, 0.66f, 0.72f, 1};
    RenderSettings::current.ambientGround = {0.35f, 0.33f, 0.3f, 1};
    GameObject* o = scene.CreateObject("Camera");
    o->tag = "MainCamera";
    o->SetPosition(eye);
    // `eye` and `target` must differ, or there is no direction to normalise, and the view must not
    // run straight up or down, parallel to the up vector.
    o->SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    Camera* camera = o->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->clearFlags = ClearFlags::Skybox;
    GameObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({35, 25, 0});
    sun->AddComponent<Light>()->intensity = 1.05f;
    return camera;
}

// Leaves radius and height to the caller, which sets them through the returned renderer.
MeshRenderer* PutPart(Scene& scene, PrimitiveKind kind, glm::vec3 at, const MaterialPtr& m, glm::vec3 euler,
                      glm::vec3 scale) {
    GameObject* o = scene.CreateObject("Part");
    o->SetPosition(at);
    o->SetEulerAngles(euler);
    o->SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = kind;
    r->segments = 32;
    r->SetSharedMaterial(0, m);
    return r;
}

void PutSwatch(Scene& scene, const Look& look, glm::vec3 at, bool withPickup) {
    auto* tail = PutPart(scene, PrimitiveKind::Capsule, at, look.tail, {0, 0, -8});
    tail->radius = 0.4f;
    tail->height = 1.6f;
    // The scale flattens the sphere into a fin: radius 0.45 becomes half-widths of 0.72, 0.189 and
    // 0.315 along its own axes.
    PutPart(scene, PrimitiveKind::Sphere, at + glm::vec3(0.15f, -1.0f, 0.1f), look.fin, {0, 0, -18}, {1.6f, 0.42f, 0.7f})
        ->radius = 0.45f;
    for (float side : {-1.0f, 1.0f})
        PutPart(scene, PrimitiveKind::Sphere, at + glm::vec3(side * 0.2f - 0.1f, 1.05f, 0), look.top, {}, {1, 0.85f, 0.8f})
            ->radius = 0.2f;
    if (withPickup) PutPart(scene, PrimitiveKind::Sphere, at + glm::vec3(0.8f, 0.55f, -0.2f), look.pickup)->radius = 0.24f;
}

bool WriteRoundThumb(const Image& frame, glm::vec2 centre, int half, int size, const std::string& file) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    // The box below has this value's whole part as its side: half 100 and size 64 give 3.125, so 3
    // by 3 pixels are averaged. `half` must be at least size / 2, or the box is empty and n stays
    // 0.
    const float scale = 2.0f * half / size;  // source pixels per thumbnail pixel, each way
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Box filter over the source pixels this one covers.
            glm::vec4 sum(0);
            int n = 0;
            for (int sy = 0; sy < static_cast<int>(scale); ++sy)
                for (int sx = 0; sx < static_cast<int>(scale); ++sx) {
                    int px = static_cast<int>(centre.x - half + x * scale) + sx;
                    int py = static_cast<int>(centre.y - half + y * scale) + sy;
                    // Clamping repeats the border pixels where the square reaches past the frame,
                    // which must hold at least one pixel.
                    const uint8_t* p = frame.At(std::clamp(px, 0, frame.width - 1), std::clamp(py, 0, frame.height - 1));
                    sum += glm::vec4(p[0], p[1], p[2], 255);
                    ++n;
                }
            // Measured from the pixel's centre, with 1 on the rim. The fade takes the outer 1.5
            // pixels: at size 128, x 127 and y 64 give r of about 0.992 and alpha of about 0.33,
            // stored as 84.
            const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            const float alpha = std::clamp((1.0f - r) * size / 3.0f, 0.0f, 1.0f);  // a soft round edge
            uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / n);
            o[3] = static_cast<uint8_t>(255 * alpha);
        }
    return stbi_write_png(file.c_str(), size, size, 4, out.data(), size * 4) != 0;
}

}  // namespace tt
