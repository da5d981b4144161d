// The catalogue's looks rendered: a swatch per tail pattern (tail, fin, top and pickup in its
// materials) and a row of hair colours and skins, written to PNGs for a person to look at
// (TT_LOOKS_SWATCHES=folder, else the build folder). The tails must read as distinct colours.
// With TT_LOOKS_THUMBS=folder it also writes the round thumbnails the catalogue shows in the
// shop ("pattern-<name>.png", "hair-<name>.png"); assets/catalogues/thumbs holds them.
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/render/Light.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSettings.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace tt::test {
namespace {

// The looks of one catalogue row, read from the catalogue file.
struct Look {
    std::string name;                 // from its material folder or file ("coral")
    MaterialPtr tail, fin, top, pickup;  // a pattern's four; a hair colour or skin only in `tail`
};

std::string NameOf(const std::string& path) {
    std::filesystem::path p(path);
    return p.stem() == "tail" ? p.parent_path().filename().string() : p.stem().string();
}

MaterialPtr Load(const Json& j, const char* key) {
    return Material::Shared(Assets::Load<Material>(j[key].get<std::string>()));
}

class PatternSwatchTest : public HeadlessRenderTest {
protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        if (IsSkipped()) return;
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        RegisterRenderTypes();
        catalogue = Assets::ReadJson("catalogues/CharacterManager.json")["components"][0];
        for (const Json& p : catalogue["tailPatterns"])
            patterns.push_back({NameOf(p["bottomMaterial"]), Load(p, "bottomMaterial"), Load(p, "finMaterial"),
                                Load(p, "topMaterial"), Load(p, "pickupMaterial")});
        for (const Json& h : catalogue["hairsMaterial"])
            hairs.push_back({NameOf(h["material"]), Load(h, "material"), nullptr, nullptr, nullptr});
        for (const Json& s : catalogue["skinsMaterials"])
            skins.push_back({NameOf(s), Material::Shared(Assets::Load<Material>(s.get<std::string>())), nullptr, nullptr, nullptr});
    }

    // A soft underwater backdrop, a sun from the upper left and a camera looking along +Z.
    Camera* Stage(Scene& s, glm::vec3 eye, glm::vec3 target, float fov) {
        RenderSettings::current.skyTop = {0.16f, 0.52f, 0.72f, 1};
        RenderSettings::current.skyHorizon = {0.5f, 0.84f, 0.88f, 1};
        RenderSettings::current.skyBottom = {0.3f, 0.66f, 0.74f, 1};
        RenderSettings::current.ambientSky = {0.55f, 0.66f, 0.72f, 1};
        RenderSettings::current.ambientGround = {0.35f, 0.33f, 0.3f, 1};
        Camera* cam = AddCamera(s, eye, target, fov);
        cam->clearFlags = ClearFlags::Skybox;
        GameObject* sun = s.CreateObject("Sun");
        sun->SetEulerAngles({35, 25, 0});
        sun->AddComponent<Light>()->intensity = 1.05f;
        return cam;
    }

    static MeshRenderer* Put(Scene& s, PrimitiveKind kind, glm::vec3 at, const MaterialPtr& m, glm::vec3 euler = {},
                             glm::vec3 scale = glm::vec3(1)) {
        GameObject* o = s.CreateObject("Part");
        o->SetPosition(at);
        o->SetEulerAngles(euler);
        o->SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->primitive = kind;
        r->segments = 32;
        r->SetSharedMaterial(0, m);
        return r;
    }

    // A tail with its fin below, the two cups of the top above, and a pickup floating beside it.
    static void Swatch(Scene& s, const Look& look, glm::vec3 at, bool withPickup = true) {
        auto* tail = Put(s, PrimitiveKind::Capsule, at, look.tail, {0, 0, -8});
        tail->radius = 0.4f;
        tail->height = 1.6f;
        Put(s, PrimitiveKind::Sphere, at + glm::vec3(0.15f, -1.0f, 0.1f), look.fin, {0, 0, -18}, {1.6f, 0.42f, 0.7f})->radius = 0.45f;
        for (float side : {-1.0f, 1.0f})
            Put(s, PrimitiveKind::Sphere, at + glm::vec3(side * 0.2f - 0.1f, 1.05f, 0), look.top, {}, {1, 0.85f, 0.8f})->radius = 0.2f;
        if (withPickup) Put(s, PrimitiveKind::Sphere, at + glm::vec3(0.8f, 0.55f, -0.2f), look.pickup)->radius = 0.24f;
    }

    // The mean colour of a box of pixels around a screen point.
    static glm::vec3 MeanAround(const Image& frame, glm::vec3 screen, int halfW, int halfH) {
        glm::vec3 sum(0);
        int n = 0;
        for (int y = static_cast<int>(screen.y) - halfH; y <= static_cast<int>(screen.y) + halfH; ++y)
            for (int x = static_cast<int>(screen.x) - halfW; x <= static_cast<int>(screen.x) + halfW; ++x) {
                Rgb p = PixelAt(frame, x, y);
                sum += glm::vec3(p.r, p.g, p.b);
                ++n;
            }
        return sum / static_cast<float>(n);
    }

    std::string OutFolder(const char* env) const {
        const char* dir = std::getenv(env);
        return dir ? dir : std::string(TT_BINARY_DIR);
    }

    // Writes a square of the frame around `centre` as a round picture of `size` pixels.
    static bool WriteThumb(const Image& frame, glm::vec2 centre, int half, int size, const std::string& file) {
        std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Box filter over the source pixels this one covers.
                const float scale = 2.0f * half / size;
                glm::vec4 sum(0);
                int n = 0;
                for (int sy = 0; sy < static_cast<int>(scale); ++sy)
                    for (int sx = 0; sx < static_cast<int>(scale); ++sx) {
                        int px = static_cast<int>(centre.x - half + x * scale) + sx;
                        int py = static_cast<int>(centre.y - half + y * scale) + sy;
                        const uint8_t* p = frame.At(std::clamp(px, 0, frame.width - 1), std::clamp(py, 0, frame.height - 1));
                        sum += glm::vec4(p[0], p[1], p[2], 255);
                        ++n;
                    }
                const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
                const float alpha = std::clamp((1.0f - r) * size / 3.0f, 0.0f, 1.0f);  // a soft round edge
                uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / n);
                o[3] = static_cast<uint8_t>(255 * alpha);
            }
        return stbi_write_png(file.c_str(), size, size, 4, out.data(), size * 4) != 0;
    }

    Json catalogue;            // the CharacterManager component of the catalogue file
    std::vector<Look> patterns, hairs, skins;
};

TEST_F(PatternSwatchTest, EveryTailPatternReadsAsItsOwnColour) {
    ASSERT_GE(patterns.size(), 11u);
    Camera* cam = Stage(scene, {0, 0.1f, -12.5f}, {0, 0.1f, 0}, 60);
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < patterns.size(); ++i) {
        glm::vec3 at(-2.4f + 2.4f * static_cast<float>(i % 3), 4.5f - 3.0f * static_cast<float>(i / 3), 0);
        Swatch(scene, patterns[i], at);
        centres.push_back(at);
    }
    Image frame = RenderFrame(scene);
    const std::string file = OutFolder("TT_LOOKS_SWATCHES") + "/pattern-swatches.png";
    ASSERT_TRUE(device().SaveScreenshot(file)) << file;

    // A tail's look: the mean colours of its upper and lower halves, so gradients count.
    std::vector<std::pair<glm::vec3, glm::vec3>> looks;
    for (glm::vec3 c : centres)
        looks.emplace_back(MeanAround(frame, cam->WorldToScreenPoint(c + glm::vec3(0, 0.4f, 0)), 8, 10),
                           MeanAround(frame, cam->WorldToScreenPoint(c - glm::vec3(0, 0.4f, 0)), 8, 10));
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            const float apart = std::hypot(glm::length(looks[a].first - looks[b].first),
                                           glm::length(looks[a].second - looks[b].second));
            EXPECT_GT(apart, 40.0f) << patterns[a].name << " and " << patterns[b].name << " look alike in " << file;
        }
}

TEST_F(PatternSwatchTest, HairColoursAndSkinsSideBySide) {
    ASSERT_GE(hairs.size(), 6u);
    ASSERT_GE(skins.size(), 1u);
    Camera* cam = Stage(scene, {0, 0, -9}, {0, 0, 0}, 60);
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < hairs.size(); ++i) {
        glm::vec3 at(-1.6f + 1.6f * static_cast<float>(i % 3), 3.2f - 1.8f * static_cast<float>(i / 3), 0);
        Put(scene, PrimitiveKind::Sphere, at, hairs[i].tail)->radius = 0.62f;
        centres.push_back(at);
    }
    for (size_t i = 0; i < skins.size(); ++i)
        Put(scene, PrimitiveKind::Sphere, {-2.0f + 1.0f * static_cast<float>(i), -2.6f, 0}, skins[i].tail)->radius = 0.42f;
    Image frame = RenderFrame(scene);
    const std::string file = OutFolder("TT_LOOKS_SWATCHES") + "/hair-swatches.png";
    ASSERT_TRUE(device().SaveScreenshot(file)) << file;
    std::vector<glm::vec3> means;
    for (glm::vec3 c : centres) means.push_back(MeanAround(frame, cam->WorldToScreenPoint(c), 10, 10));
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GT(glm::length(means[a] - means[b]), 30.0f) << hairs[a].name << " and " << hairs[b].name << " look alike";
}

TEST_F(PatternSwatchTest, WritesTheShopThumbnailsWhenAsked) {
    const char* dir = std::getenv("TT_LOOKS_THUMBS");
    if (!dir) GTEST_SKIP() << "set TT_LOOKS_THUMBS=folder to write the thumbnails";
    auto shoot = [&](const std::string& file, const std::function<void(Scene&)>& build, glm::vec3 eye, glm::vec3 target) {
        Scene s("thumb", 0);
        Camera* cam = Stage(s, eye, target, 30);
        build(s);
        Image frame = RenderFrame(s);
        glm::vec3 c = cam->WorldToScreenPoint(target);
        ASSERT_TRUE(WriteThumb(frame, {c.x, c.y}, 256, 128, std::string(dir) + "/" + file)) << file;
    };
    for (const Look& p : patterns)
        shoot("pattern-" + p.name + ".png", [&](Scene& s) { Swatch(s, p, {0, 0, 0}, false); }, {0.1f, 0.05f, -9.5f}, {0.1f, 0.05f, 0});
    for (const Look& h : hairs)
        shoot("hair-" + h.name + ".png", [&](Scene& s) { Put(s, PrimitiveKind::Sphere, {0, 0, 0}, h.tail)->radius = 0.62f; },
              {0, 0, -4.6f}, {0, 0, 0});
}

}  // namespace
}  // namespace tt::test
