// Image geometry: straight and radial fills, 9-slicing, aspect fitting, colour and alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoftRaster.h"
#include "UiTestScene.h"
#include "platform/ui/Shapes.h"

namespace tt::test {
namespace {

// The shoelace formula: cross products of neighbouring corners, summed and halved. A 50 x 200 quad
// sums to 20000 and gives 10000. The absolute value makes the winding irrelevant, and a triangle
// stored as a quad with a repeated corner still comes out right, since the repeated pair adds
// zero.
float Area(const Quad2D& q) {
    float a = 0.0f;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

// Overlapping quads count twice, so a total equal to the expected area also speaks against pieces
// lying on top of each other.
float TotalArea(const DrawList2D& list) {
    float a = 0.0f;
    for (const Quad2D& q : list.quads) a += Area(q);
    return a;
}

// The generated shape is dereferenced at once, so name must be one for which GenerateShape gives a
// result.
AssetRef<Sprite> ShapeSprite(const std::string& name) {
    return {"shape/" + name, std::make_shared<const Sprite>(*GenerateShape(name))};
}

// A 200 x 200 image at the window's top-left (one unit per pixel).
struct OneImage {
    // Declared before image, whose initialiser uses it; members are initialised in this order.
    UiTestScene ui;
    UIImage* image = ui.Element("Img", nullptr, {100, 100}, {200, 200})->AddComponent<UIImage>();
};

TEST(RadialFill, CoversTheTurnFromTheTop) {
    OneImage o;
    o.image->imageType = ImageType::Filled;
    o.image->fillMethod = FillMethod::Radial360;
    // Exact at every eighth: the pieces are triangles to the square's edge.
    for (int eighths = 0; eighths <= 8; ++eighths) {
        o.image->fillAmount = static_cast<float>(eighths) / 8.0f;
        // The full square is 200 * 200 = 40000, so three eighths must cover 15000. Zero has to
        // give no area and eight eighths the whole square without a gap.
        EXPECT_NEAR(TotalArea(o.ui.Draw()), 40000.0f * static_cast<float>(eighths) / 8.0f, 0.5f) << eighths;
    }
    // In between, points just inside the filled angle are drawn and those just past it are not.
    struct Case {
        float fill;
        bool clockwise;
    };
    for (Case c : {Case{0.3f, true}, Case{0.3f, false}, Case{0.66f, true}, Case{0.05f, true}}) {
        o.image->fillAmount = c.fill;
        o.image->fillClockwise = c.clockwise;
        Image canvas(200, 200);
        ClearImage(canvas, Color::Black());
        Rasterize(o.ui.Draw(), canvas);
        // A fill of 0.3 ends at 108 degrees, so the two probes sit at 102 and 114. The 6 degrees
        // on either side keep them clear of pixels that the edge itself crosses.
        float edge = c.fill * 360.0f;
        for (float degrees : {edge - 6.0f, edge + 6.0f}) {
            float a = degrees * 3.14159265f / 180.0f;
            // Angles start at the top and not at the right, so the sine gives x and the cosine
            // gives y. Counter-clockwise is the mirror image, which only changes the sign of x.
            float sx = c.clockwise ? std::sin(a) : -std::sin(a);
            // y grows downwards, hence the minus. A radius of 70 stays inside the square's half
            // width of 100 in every direction. At 102 degrees clockwise the probe is pixel (168,
            // 114).
            int x = static_cast<int>(100 + 70 * sx), y = static_cast<int>(100 - 70 * std::cos(a));
            bool drawn = PixelAt(canvas, x, y).r > 0.5f;
            EXPECT_EQ(drawn, degrees < edge) << "fill " << c.fill << (c.clockwise ? " cw" : " ccw") << " at " << degrees;
        }
    }
}

TEST(StraightFill, CropsFromTheOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        glm::vec2 lo, hi, uvLo, uvHi;  // of the one quad at fill 0.25
    };
    // The texture is cropped and not squeezed: the uv range covers the same quarter as the
    // rectangle. From the right, 200 - 50 = 150 is the left edge and u starts at 0.75. With y
    // downwards, the bottom quarter is 150 to 200.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, FillOrigin::Left, {0, 0}, {50, 200}, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::Right, {150, 0}, {200, 200}, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Bottom, {0, 150}, {200, 200}, {0, 0.75f}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Top, {0, 0}, {200, 50}, {0, 0}, {1, 0.25f}},
    };
    for (const Case& c : cases) {
        OneImage o;
        o.image->imageType = ImageType::Filled;
        o.image->fillMethod = c.method;
        o.image->fillOrigin = c.origin;
        o.image->fillAmount = 0.25f;
        DrawList2D list = o.ui.Draw();
        // An assertion and not an expectation, because the lines below index the first quad.
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_EQ(list.quads[0].corners[0], c.lo);
        EXPECT_EQ(list.quads[0].corners[2], c.hi);
        EXPECT_EQ(list.quads[0].uvs[0], c.uvLo);
        EXPECT_EQ(list.quads[0].uvs[2], c.uvHi);
        o.image->fillAmount = 0.0f;
        EXPECT_TRUE(o.ui.Draw().quads.empty());
    }
}

TEST(SlicedImage, KeepsItsCornersAndShrinksThemOnlyWhenTooSmall) {
    OneImage o;
    o.image->sprite = ShapeSprite("rounded");  // 48-pixel borders
    o.image->imageType = ImageType::Sliced;
    RectTransform& rt = RectTransform::Of(*o.image->gameObject());
    rt.sizeDelta = {400, 120};
    DrawList2D list = o.ui.Draw();
    ASSERT_EQ(list.quads.size(), 9u);
    // The first quad is the top-left corner piece, and corners 0 and 2 are diagonally opposite, so
    // their difference is its size.
    glm::vec2 corner = list.quads[0].corners[2] - list.quads[0].corners[0];
    EXPECT_EQ(corner, glm::vec2(48, 48));
    EXPECT_NEAR(TotalArea(list), 400 * 120, 1e-2f);

    rt.sizeDelta = {400, 60};  // thinner than two borders: the corners shrink and stay round
    // Two 48-unit borders need 96 units but only 60 are there, so they scale by 60 / 96 to 30. The
    // width shrinks by the same factor although 400 has room, as otherwise the round corners would
    // turn into ovals.
    corner = o.ui.Draw().quads[0].corners[2] - o.ui.Draw().quads[0].corners[0];
    EXPECT_EQ(corner, glm::vec2(30, 30));

    // A sliced bar fills by growing from its origin, ends intact.
    o.image->fillMethod = FillMethod::Horizontal;
    o.image->fillAmount = 0.5f;
    list = o.ui.Draw();
    float right = 0;
    // The bar is centred on x = 100 and 400 wide, so it runs from -100 to 300. Half filled it must
    // end at 100, which is 200 from its left edge.
    for (const Quad2D& q : list.quads) right = std::max(right, q.corners[2].x);
    EXPECT_NEAR(right - list.quads[0].corners[0].x, 200, 1e-3f);
}

TEST(SimpleImage, FitsTheSpriteAspectAndMultipliesTheColour) {
    OneImage o;
    auto wide = std::make_shared<Sprite>();
    // A 2:1 picture in a 200 x 200 box becomes 200 x 100, centred, so it covers y from 50 to 150.
    wide->image = Image(64, 32);
    o.image->sprite = {"wide", wide};
    o.image->preserveAspect = true;
    o.image->color = {1, 0.5f, 0.25f, 0.5f};
    DrawList2D list = o.ui.Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].corners[0], glm::vec2(0, 50));
    EXPECT_EQ(list.quads[0].corners[2], glm::vec2(200, 150));
    // The quad points at the sprite's own image, so the sprite must outlive the draw list.
    EXPECT_EQ(list.quads[0].image, &wide->image);
    EXPECT_EQ(list.quads[0].color, (Color{1, 0.5f, 0.25f, 0.5f}));
    // Fully transparent and inactive images add nothing.
    o.image->color.a = 0;
    EXPECT_TRUE(o.ui.Draw().quads.empty());
    // Alpha goes back to full, so that the empty list below can only be due to the inactive
    // object.
    o.image->color.a = 1;
    o.image->gameObject()->SetActive(false);
    EXPECT_TRUE(o.ui.Draw().quads.empty());
}

TEST(UiDrawOrder, SiblingsDrawInOrderAndAMovedChildDrawsOnTop) {
    UiTestScene ui;
    auto* a = ui.Element("A", nullptr, {100, 100}, {10, 10})->AddComponent<UIImage>();
    auto* b = ui.Element("B", nullptr, {100, 100}, {10, 10})->AddComponent<UIImage>();
    a->color = Color{1, 0, 0, 1};
    b->color = Color{0, 0, 1, 1};
    // Quads are drawn in list order, so the last one ends up on top. Both images cover the same
    // spot, and only their order tells them apart.
    EXPECT_EQ(ui.Draw().quads.back().color, b->color);
    a->gameObject()->SetAsLastSibling();
    EXPECT_EQ(ui.Draw().quads.back().color, a->color);
    // A higher sorting order puts a whole canvas above.
    GameObject* overlay = ui.scene().CreateObject("Overlay");
    // At -1 this canvas sorts below the scene's own, so its image comes first in the list although
    // it was created last.
    overlay->AddComponent<Canvas>()->sortingOrder = -1;
    auto* c = ui.Element("C", overlay, {100, 100}, {10, 10})->AddComponent<UIImage>();
    c->color = Color{0, 1, 0, 1};
    EXPECT_EQ(ui.Draw().quads.front().color, c->color);
    // The order is changed on a live canvas, and the next Draw must already follow it.
    overlay->GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(ui.Draw().quads.back().color, c->color);
}

}  // namespace
}  // namespace tt::test
