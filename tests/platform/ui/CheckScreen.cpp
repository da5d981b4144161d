// Renders a sample UI screen (labels, filled images, buttons, layouts, a scroll view, a world
// label and a toast) with the software rasteriser and writes it as a PNG, for people to look at:
//   ui_check_screen [/tmp/ui-check.png]
#include <cstdio>
#include <memory>
#include <string>

#include "SoftRaster.h"
#include "UiTestScene.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WorldLabel.h"

using namespace tt;

namespace {

// Makes a new sprite on every call. The result of GenerateShape is dereferenced unchecked, so the
// name has to be one it knows.
AssetRef<Sprite> Shape(const std::string& name) {
    return {"shape/" + name, std::make_shared<const Sprite>(*GenerateShape(name))};
}

// Short forms for building the sample screen. It keeps only a reference to the scene, which must
// outlive it.
struct Builder {
    test::UiTestScene& ui;

    // Without a parent the object goes on the canvas. Both anchors are the same point, so nothing
    // stretches and sizeDelta is the size itself. Anchor (0, 0) is the top left and y grows
    // downwards, which is why things held to the bottom or right edge have negative offsets.
    GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject* o = ui.scene().CreateObject(name, parent ? parent : ui.canvasObject);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    UIImage* Image(GameObject* o, const std::string& shape, Color color, ImageType type = ImageType::Simple) {
        auto* img = o->AddComponent<UIImage>();
        // With an empty shape name the image keeps no sprite and is just a coloured rectangle.
        if (!shape.empty()) img->sprite = Shape(shape);
        img->color = color;
        img->imageType = type;
        return img;
    }
    // The label is stretched over its parent: anchors at opposite corners with a zero sizeDelta
    // give it exactly the parent's size, so its alignment works against the parent's edges.
    Label* Text(GameObject* parent, const std::string& text, float size, Color color, float outline = 0) {
        GameObject* o = ui.scene().CreateObject("Label", parent);
        o->AddComponent<RectTransform>();
        RectTransform& rt = RectTransform::Of(*o);
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        auto* l = o->AddComponent<Label>();
        l->text = text;
        l->fontSize = size;
        l->color = color;
        l->outlineWidth = outline;
        l->outlineColor = {0.16f, 0.1f, 0.3f, 1};
        return l;
    }
    // The caption is also the name of the object. The root carries the Button but no image; the
    // images on its children catch the press, which then goes to the button above them.
    Button* ButtonAt(const std::string& caption, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, Color color, float textSize) {
        GameObject* o = Rect(caption, nullptr, anchor, pos, size);
        // Made before the face so that it is drawn beneath it, and set 10 units lower so that its
        // lower edge shows.
        GameObject* shadow = Rect("Shadow", o, {0.5f, 0.5f}, {0, 10}, size);
        Image(shadow, "rounded", {0, 0, 0, 0.22f}, ImageType::Sliced);
        GameObject* face = Rect("Face", o, {0.5f, 0.5f}, {0, 0}, size);
        Image(face, "rounded", color, ImageType::Sliced);
        Text(face, caption, textSize, Color::White())->shadowOffset = {0, 4};
        return o->AddComponent<Button>();
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "/tmp/ui-check.png";
    // The screen is 540 pixels wide while the title below is 1000 wide: sizes here are canvas
    // units, which the canvas scales to the screen.
    test::UiTestScene ui(540, 960);
    Builder b{ui};
    const Color gold{1.0f, 0.78f, 0.2f, 1}, white = Color::White(), ink{0.2f, 0.12f, 0.35f, 1};

    // The level bar: current and next level in circles, a rounded bar between them.
    GameObject* bar = b.Rect("LevelBar", nullptr, {0.5f, 0}, {0, 110}, {640, 44});
    b.Image(bar, "pill", {0.1f, 0.2f, 0.35f, 0.45f}, ImageType::Sliced);
    GameObject* fill = b.Rect("Fill", bar, {0.5f, 0.5f}, {0, 0}, {640, 44});
    UIImage* fillImage = b.Image(fill, "pill", gold, ImageType::Sliced);
    // The fill is as large as the bar and is cut back by its amount: 0.62 * 640 shows about 397
    // units.
    fillImage->fillAmount = 0.62f;
    for (int side = 0; side < 2; ++side) {
        // The centres are 370 from the middle and the radius is 55, so each circle reaches in to
        // 315 and covers the last 5 units of the bar, whose half width is 320.
        GameObject* dot = b.Rect(side ? "Next" : "Current", nullptr, {0.5f, 0}, {side ? 370.0f : -370.0f, 110}, {110, 110});
        b.Image(dot, "circle", side ? Color{0.1f, 0.2f, 0.35f, 0.6f} : gold);
        b.Text(dot, side ? "8" : "7", 58, white, side ? 0 : 3);
    }

    // The pearl counter.
    GameObject* counter = b.Rect("Pearls", nullptr, {1, 0}, {-150, 230}, {240, 84});
    b.Image(counter, "pill", {0.08f, 0.18f, 0.32f, 0.55f}, ImageType::Sliced);
    GameObject* pearl = b.Rect("PearlIcon", counter, {0, 0.5f}, {40, 0}, {96, 96});
    b.Image(pearl, "pearl", white);
    Label* count = b.Text(counter, "1250", 52, white);
    count->horizontalAlign = HAlign::Right;
    // On a stretched label sizeDelta is added to the parent's size: 240 - 36 = 204 units wide,
    // which keeps the right-aligned number off the rounded end.
    RectTransform::Of(*count->gameObject()).sizeDelta = {-36, 0};

    // A reward title over a slowly turning shine.
    GameObject* shine = b.Rect("Shine", nullptr, {0.5f, 0.5f}, {0, -420}, {900, 900});
    b.Image(shine, "rays", {1, 0.95f, 0.7f, 0.55f});
    shine->SetLocalEulerAngles({0, 0, 12});
    GameObject* title = b.Rect("Title", nullptr, {0.5f, 0.5f}, {0, -430}, {1000, 200});
    Label* titleLabel = b.Text(title, "LEVEL 7\nCOMPLETE!", 104, white, 7);
    titleLabel->shadowOffset = {0, 10};
    titleLabel->shadowColor = {0.1f, 0.05f, 0.25f, 0.45f};

    // Stars in a row, and a check mark and a flame.
    GameObject* row = b.Rect("Stars", nullptr, {0.5f, 0.5f}, {0, -200}, {800, 140});
    // The layout places the children, so they are made with zero positions and only their sizes
    // matter. Three stars, the check and the flame take 110 + 140 + 110 + 100 + 90 = 550, and four
    // gaps of 24 bring that to 646 of the 800 available.
    auto* rowLayout = row->AddComponent<HorizontalLayout>();
    rowLayout->childAlignment = HAlign::Center;
    rowLayout->spacing = 24;
    for (int i = 0; i < 3; ++i) b.Image(b.Rect("Star", row, {0, 0}, {0, 0}, glm::vec2(i == 1 ? 140.0f : 110.0f)), "star", gold);
    b.Image(b.Rect("Check", row, {0, 0}, {0, 0}, {100, 100}), "check", {0.3f, 0.85f, 0.45f, 1});
    b.Image(b.Rect("Flame", row, {0, 0}, {0, 0}, {90, 120}), "flame", white);

    // The rush meter: a ring with a radial fill and its percentage.
    GameObject* meter = b.Rect("Meter", nullptr, {0, 0.5f}, {170, 40}, {220, 220});
    b.Image(meter, "circle", {0.1f, 0.2f, 0.35f, 0.5f});
    // The ring is made of discs stacked in order: a dark one, the radial fill over it, and then
    // the smaller "Hole", which leaves a band (220 - 150) / 2 = 35 units wide. The text comes last
    // so that the hole does not cover it.
    UIImage* radial = b.Image(b.Rect("Radial", meter, {0.5f, 0.5f}, {0, 0}, {220, 220}), "circle", {1, 0.5f, 0.15f, 1},
                              ImageType::Filled);
    radial->fillMethod = FillMethod::Radial360;
    radial->fillAmount = 0.65f;
    b.Image(b.Rect("Hole", meter, {0.5f, 0.5f}, {0, 0}, {150, 150}), "circle", {0.16f, 0.36f, 0.55f, 1});
    b.Text(meter, "65%", 50, white);

    // A vertical meter with a sliced fill.
    GameObject* tube = b.Rect("Tube", nullptr, {1, 0.5f}, {-110, 40}, {70, 300});
    b.Image(tube, "pill", {0.1f, 0.2f, 0.35f, 0.5f}, ImageType::Sliced);
    UIImage* tubeFill = b.Image(b.Rect("TubeFill", tube, {0.5f, 0.5f}, {0, 0}, {70, 300}), "pill",
                                {0.95f, 0.35f, 0.55f, 1}, ImageType::Sliced);
    tubeFill->fillMethod = FillMethod::Vertical;
    tubeFill->fillOrigin = FillOrigin::Bottom;
    // Filled from the bottom, this shows the lowest 0.4 * 300 = 120 units.
    tubeFill->fillAmount = 0.4f;

    // A scrolling grid of choice buttons with shells and pearls.
    GameObject* panel = b.Rect("HairPanel", nullptr, {0.5f, 0.5f}, {0, 330}, {980, 420});
    b.Image(panel, "rounded", {1, 1, 1, 0.35f}, ImageType::Sliced);
    auto* scroll = panel->AddComponent<ScrollView>();
    GameObject* grid = ui.scene().CreateObject("Grid", panel);
    // Set up by hand because Rect has no way to stretch. The anchors run down the panel's left
    // edge, which gives the grid the panel's height, and the pivot on that edge lets it grow to
    // the right only.
    auto* gridRect = grid->AddComponent<RectTransform>();
    gridRect->anchorMin = {0, 0};
    gridRect->anchorMax = {0, 1};
    gridRect->pivot = {0, 0.5f};
    gridRect->sizeDelta = {0, 0};
    auto* gridLayout = grid->AddComponent<GridLayout>();
    gridLayout->rows = 2;
    gridLayout->cellSize = {170, 170};
    gridLayout->spacing = {24, 24};
    gridLayout->padding = {30, 28, 30, 28};
    // The width follows from the cells: 14 in 2 rows make 7 columns, so 7 * 170 + 6 * 24 + 60 =
    // 1394 units. That is wider than the panel's 980, which leaves something to scroll. The
    // height, 2 * 170 + 24 + 56, is exactly the panel's 420.
    gridLayout->fitContent = true;
    const Color tints[] = {{1, 0.6f, 0.75f, 1}, {0.55f, 0.8f, 1, 1}, {1, 0.85f, 0.45f, 1}, {0.7f, 0.6f, 1, 1}};
    for (int i = 0; i < 14; ++i) {
        // The size of 1 x 1 is a placeholder; the grid layout gives each cell its cellSize.
        GameObject* cell = b.Rect("Choice", grid, {0, 0}, {0, 0}, {1, 1});
        b.Image(cell, "rounded", i == 2 ? gold : Color{1, 1, 1, 0.95f}, ImageType::Sliced);
        cell->AddComponent<Button>();
        GameObject* thumb = b.Rect("Thumb", cell, {0.5f, 0.5f}, {0, 0}, {120, 120});
        // Cells 2, 5 and 8 get a pearl and the other six of the first nine a tinted shell. From
        // cell 9 on the thumb stays without an image.
        if (i < 9) b.Image(thumb, i % 3 == 2 ? "pearl" : "shell", i % 3 == 2 ? white : tints[i % 4]);
    }
    // Must come before the scroll position is set: that position is a share of the content's
    // overflow, which is unknown until the grid has been given its width.
    UiSystem::ArrangeLayouts(ui.scene());
    scroll->SetNormalizedPosition(0.15f);

    // Buttons: continue (held down, so it shows its press) and a quieter one.
    Button* go = b.ButtonAt("CONTINUE", {0.5f, 1}, {0, -250}, {560, 150}, {0.25f, 0.78f, 0.42f, 1}, 64);
    b.ButtonAt("NO THANKS", {0.5f, 1}, {0, -90}, {380, 100}, {0.55f, 0.45f, 0.85f, 1}, 44);
    glm::vec2 goCentre = RectTransform::Of(*go->gameObject()).screenPosition();

    // A number floating over a net in the world.
    Ui::SetWorldToScreen([](glm::vec3 p) {
        float depth = 12.0f - p.z;
        return glm::vec3(270 + 400 * p.x / depth, 430 - 400 * p.y / depth, depth);
    });
    // Made without a parent, so it stands in the world and not on the canvas.
    GameObject* net = ui.scene().CreateObject("Net");
    net->SetPosition({0, -1.5f, 0});
    auto* health = net->AddComponent<WorldLabel>();
    health->text = "100";
    health->size = 1.4f;

    Toast::Show("New Hair Unlocked!", 3, ToastColor::Green);
    // The pointer is never released, so the button is still held when the picture is drawn.
    Input::InjectPointer(true, goCentre.x, goCentre.y);
    ui.Frames(30);  // settle the press and fade the toast in

    Image frame(Screen::width, Screen::height);
    // A stand-in for the 3D frame: the turquoise water, lighter towards the surface.
    for (int y = 0; y < frame.height; ++y) {
        // Runs from 0 in the top row to almost 1 in the bottom one: the colour goes from (80, 210,
        // 220) down to nearly (40, 150, 175).
        float t = static_cast<float>(y) / static_cast<float>(frame.height);
        for (int x = 0; x < frame.width; ++x) {
            uint8_t* p = frame.At(x, y);
            p[0] = static_cast<uint8_t>(40 + 40 * (1 - t));
            p[1] = static_cast<uint8_t>(150 + 60 * (1 - t));
            p[2] = static_cast<uint8_t>(175 + 45 * (1 - t));
            p[3] = 255;
        }
    }
    // The UI is drawn over the finished background, so its see-through parts have something to
    // blend with.
    test::Rasterize(ui.Draw(), frame);
    // A failed write ends with exit code 1, so a script that calls this can tell.
    if (!test::WritePng(frame, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
