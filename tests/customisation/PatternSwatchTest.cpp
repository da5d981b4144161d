// The catalogue's looks rendered: a swatch per tail pattern (tail, fin, top and pickup in its
// materials) and a row of hair colours and skins, written to PNGs for a person to look at
// (TT_LOOKS_SWATCHES=folder, else the build folder). The tails must read as distinct colours.
// The shapes are tools/thumbnails' (LookSwatches), which also renders the shop's thumbnails.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/render/RegisterRender.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tools/thumbnails/LookSwatches.h"

namespace tt::test {
namespace {

class PatternSwatchTest : public HeadlessRenderTest {
protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        if (IsSkipped()) return;
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        RegisterRenderTypes();
        CatalogueLooks looks = LoadCatalogueLooks();
        patterns = std::move(looks.patterns);
        hairs = std::move(looks.hairs);
        skins = std::move(looks.skins);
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

    std::vector<Look> patterns, hairs, skins;  // the catalogue's rows
};

TEST_F(PatternSwatchTest, EveryTailPatternReadsAsItsOwnColour) {
    ASSERT_GE(patterns.size(), 11u);
    Camera* cam = StageLooks(scene, {0, 0.1f, -12.5f}, {0, 0.1f, 0}, 60);
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < patterns.size(); ++i) {
        glm::vec3 at(-2.4f + 2.4f * static_cast<float>(i % 3), 4.5f - 3.0f * static_cast<float>(i / 3), 0);
        PutSwatch(scene, patterns[i], at);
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
    Camera* cam = StageLooks(scene, {0, 0, -9}, {0, 0, 0}, 60);
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < hairs.size(); ++i) {
        glm::vec3 at(-1.6f + 1.6f * static_cast<float>(i % 3), 3.2f - 1.8f * static_cast<float>(i / 3), 0);
        PutPart(scene, PrimitiveKind::Sphere, at, hairs[i].tail)->radius = 0.62f;
        centres.push_back(at);
    }
    for (size_t i = 0; i < skins.size(); ++i)
        PutPart(scene, PrimitiveKind::Sphere, {-2.0f + 1.0f * static_cast<float>(i), -2.6f, 0}, skins[i].tail)->radius = 0.42f;
    Image frame = RenderFrame(scene);
    const std::string file = OutFolder("TT_LOOKS_SWATCHES") + "/hair-swatches.png";
    ASSERT_TRUE(device().SaveScreenshot(file)) << file;
    std::vector<glm::vec3> means;
    for (glm::vec3 c : centres) means.push_back(MeanAround(frame, cam->WorldToScreenPoint(c), 10, 10));
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GT(glm::length(means[a] - means[b]), 30.0f) << hairs[a].name << " and " << hairs[b].name << " look alike";
}

}  // namespace
}  // namespace tt::test
