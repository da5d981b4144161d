// Buttons: hit testing through the rect hierarchy, taps, bindings, press by name, feedback.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestScene.h"
#include "platform/content/Operations.h"
#include "platform/ui/Ui.h"

namespace tt::test {
namespace {

// Two overlapping buttons: `bottom` first, `top` drawn over it; they share x 150..250.
struct Overlap {
    // Has to stay the first member: the initialisers below call AddButton and Element on it, and
    // members are built in the order they are declared. The counters come before the buttons for
    // the same reason, as each button is given the address of its own.
    UiTestScene ui;
    int bottomClicks = 0, topClicks = 0;
    // Centred at x 150 and 200 wide, so it covers x 50..250 and y 200..400.
    Button* bottom = ui.AddButton("Bottom", nullptr, {150, 300}, {200, 200}, &bottomClicks);
    // Fills the whole 1080 x 1920 canvas, so positions inside it read the same as positions on the
    // canvas. It has no image of its own and so catches no press.
    GameObject* topParent = ui.Element("TopParent", nullptr, {540, 960}, {1080, 1920});
    // Covers x 150..350 and y 200..400. Being under TopParent, it can be taken off the screen
    // without touching the button itself.
    Button* top = ui.AddButton("Top", topParent, {250, 300}, {200, 200}, &topClicks);
};

// Each case changes the same starting pair in one way, taps once where both buttons lie, and
// compares both click counts. Counting both tells a press that went to the other button from one
// that was swallowed.
TEST(ButtonHitTest, TheTopmostCatcherDecides) {
    struct Case {
        const char* name;
        std::function<void(Overlap&)> change;
        int top, bottom;  // clicks after one tap in the shared area
    };
    // An expected 0, 0 means the press was swallowed: the topmost catching image takes it even
    // when its button cannot be clicked, and nothing is handed on to the button beneath.
    const std::vector<Case> cases = {
        {"the later sibling is on top", [](Overlap&) {}, 1, 0},
        {"moving the bottom one last puts it on top", [](Overlap& o) { o.bottom->gameObject()->SetAsLastSibling(); }, 0, 1},
        {"an inactive parent takes its button away", [](Overlap& o) { o.topParent->SetActive(false); }, 0, 1},
        {"a button that is not interactable still covers", [](Overlap& o) { o.top->interactable = false; }, 0, 0},
        {"a disabled button's image still covers", [](Overlap& o) { o.top->SetEnabled(false); }, 0, 0},
        {"an image that does not catch lets the press through",
         [](Overlap& o) {
             // The only difference from the case before is this flag. With the button disabled in
             // both, it shows that the image, not the state of the button, decides whether the
             // press goes through.
             o.top->gameObject()->GetComponent<UIImage>()->raycastTarget = false;
             o.top->SetEnabled(false);
         },
         0, 1},
        {"a plain panel on top swallows the press",
         [](Overlap& o) { o.ui.Element("Panel", nullptr, {540, 960}, {1080, 1920})->AddComponent<UIImage>(); }, 0, 0},
        {"an icon on the button passes the press to it",
         [](Overlap& o) { o.ui.Element("Icon", o.top->gameObject(), {50, 100}, {50, 50})->AddComponent<UIImage>(); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the changes are never undone and the counters must
        // start at zero.
        Overlap o;
        c.change(o);
        // x 200 lies in the shared 150..250. It is also the middle of the icon in the last case:
        // the top button starts at (150, 200), and the icon sits at (50, 100) inside it.
        o.ui.Tap({200, 300});
        EXPECT_EQ(o.topClicks, c.top);
        EXPECT_EQ(o.bottomClicks, c.bottom);
    }
}

TEST(ButtonHitTest, OnlyTheirOwnAreaCounts) {
    Overlap o;
    o.ui.Tap({60, 300});  // the bottom one only
    o.ui.Tap({600, 300}); // nothing
    EXPECT_EQ(o.bottomClicks, 1);
    EXPECT_EQ(o.topClicks, 0);
    // x 330 is past the bottom button's edge at 250 but within the top one's 350.
    EXPECT_EQ(Ui::ButtonAt({330, 300}), o.top);
    // Same x, but y 450 is below the lower edge at 400.
    EXPECT_EQ(Ui::ButtonAt({330, 450}), nullptr);
}

// The button covers 100..300 on both axes, so (200, 200) is inside it and (700, 700) outside.
TEST(ButtonTap, NeedsDownAndUpOnTheSameButton) {
    UiTestScene ui;
    int clicks = 0;
    ui.AddButton("B", nullptr, {200, 200}, {200, 200}, &clicks);
    // Down inside, up outside.
    Input::InjectPointer(true, 200, 200);
    // A frame between down and up makes the press land at its own position before the pointer is
    // seen elsewhere.
    ui.Frame();
    Input::InjectPointer(false, 700, 700);
    ui.Frame();
    // Down outside, up inside.
    Input::InjectPointer(true, 700, 700);
    ui.Frame();
    Input::InjectPointer(false, 200, 200);
    ui.Frame();
    // One check covers both halves: neither the drag out nor the drag in may have added a click.
    EXPECT_EQ(clicks, 0);
    // Down and up within one frame is a tap.
    Input::InjectPointer(true, 210, 190);
    Input::InjectPointer(false, 210, 190);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}

// Operation and click action write to the same list, so comparing the whole list proves their
// order as well as that each ran once.
TEST(ButtonBinding, RunsTheBoundOperationThenTheClickAction) {
    UiTestScene ui;
    std::vector<std::string> calls;
    Operations::Register("UiTest.Record", [&](GameObject* origin, const OperationArgs& args) {
        calls.push_back("op " + (origin ? origin->name : std::string("?")) + " " + (args.empty() ? "" : args[0]));
    });
    Button* b = ui.AddButton("Start", nullptr, {200, 200}, {200, 200});
    b->onClick = OperationRef{"UiTest.Record", {"7"}};
    b->SetOnClick([&] { calls.push_back("action"); });
    ui.Tap({200, 200});
    EXPECT_EQ(calls, (std::vector<std::string>{"op Start 7", "action"}));

    // Both ways of reacting are cleared, after which a tap must leave the list at its two entries.
    b->SetOnClick({});
    b->onClick = {};
    EXPECT_FALSE(b->hasClickAction());
    ui.Tap({200, 200});
    EXPECT_EQ(calls.size(), 2u);
}

// The index counts only buttons that can be pressed. Of the four named "Choice" in the grid, the
// second is inactive and the third not interactable, so index 0 is clicks[0], index 1 is
// clicks[3], and index 2 finds nothing.
TEST(ClickButton, PressesTheNthPressableButtonByNameInHierarchyOrder) {
    UiTestScene ui;
    int clicks[5] = {};
    GameObject* grid = ui.Element("Grid", nullptr, {540, 960}, {1080, 1920});
    ui.AddButton("Choice", grid, {100, 100}, {50, 50}, &clicks[0]);
    ui.AddButton("Choice", grid, {200, 100}, {50, 50}, &clicks[1])->gameObject()->SetActive(false);
    ui.AddButton("Choice", grid, {300, 100}, {50, 50}, &clicks[2])->interactable = false;
    ui.AddButton("Choice", grid, {400, 100}, {50, 50}, &clicks[3]);
    ui.AddButton("Other", grid, {500, 100}, {50, 50}, &clicks[4]);
    // A button outside any canvas is not on screen.
    GameObject* loose = ui.scene().CreateObject("Choice");
    loose->AddComponent<Button>();

    EXPECT_TRUE(Ui::ClickButton("Choice", 1));
    EXPECT_TRUE(Ui::ClickButton("Choice"));
    EXPECT_FALSE(Ui::ClickButton("Choice", 2));
    EXPECT_FALSE(Ui::ClickButton("Missing"));
    EXPECT_FALSE(Ui::ClickButton("Choice", -1));
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 0);
    EXPECT_EQ(clicks[2], 0);
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(clicks[4], 0);

    // A screen being replaced this frame no longer offers its buttons.
    ui.scene().Destroy(grid);
    // No frame runs after Destroy, so the buttons must be refused at once and not only when the
    // grid is really gone.
    EXPECT_FALSE(Ui::ClickButton("Choice"));
}

// Looks by name keep the scene's buttons between looks: every change of the hierarchy made
// after a look must show in the next one.
TEST(FindButton, SeesEveryChangeMadeSinceTheLastLook) {
    struct Case {
        const char* name;
        // Makes the change and returns what the next look must find, or null when no active
        // "Choice" is left.
        std::function<Button*(UiTestScene&, GameObject& grid, Button& first, Button& second)> change;  // the button expected
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](UiTestScene&, GameObject&, Button& first, Button&) { return &first; }},
        {"a button made and put first",
         [](UiTestScene& ui, GameObject& grid, Button&, Button&) {
             Button* made = ui.AddButton("Choice", &grid, {300, 100}, {50, 50});
             made->gameObject()->SetSiblingIndex(0);
             return made;
         }},
        {"the first one deactivated",
         [](UiTestScene&, GameObject&, Button& first, Button&) -> Button* {
             first.gameObject()->SetActive(false);
             return nullptr;
         }},
        {"the second one activated, the first renamed",
         [](UiTestScene&, GameObject&, Button& first, Button& second) {
             second.gameObject()->SetActive(true);
             // The name is assigned directly, not through a call such as SetActive, yet the next
             // look must still notice it.
             first.gameObject()->name = "Other";
             return &second;
         }},
        {"the second one activated and moved before the first",
         [](UiTestScene&, GameObject&, Button&, Button& second) {
             second.gameObject()->SetActive(true);
             // Both buttons now match, so only their order in the hierarchy decides.
             second.gameObject()->SetSiblingIndex(0);
             return &second;
         }},
        {"the first one's component destroyed",
         [](UiTestScene& ui, GameObject&, Button& first, Button&) -> Button* {
             // Only the component goes; the object stays active and keeps its name, so finding the
             // object alone must not count.
             ui.scene().Destroy(&first);
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene ui;
        GameObject* grid = ui.Element("Grid", nullptr, {540, 960}, {1080, 1920});
        Button* first = ui.AddButton("Choice", grid, {100, 100}, {50, 50});
        Button* second = ui.AddButton("Choice", grid, {200, 100}, {50, 50});
        // The second starts inactive, which leaves the first as the only match and gives the cases
        // something to activate.
        second->gameObject()->SetActive(false);
        ASSERT_EQ(Ui::FindButton("Choice"), first);  // the look before the change
        Button* expected = c.change(ui, *grid, *first, *second);
        EXPECT_EQ(Ui::FindButton("Choice"), expected);
    }
}

TEST(ButtonFeedback, SinksWhileHeldAndPopsBackWithoutTouchingTheObjectScale) {
    UiTestScene ui;
    Button* b = ui.AddButton("B", nullptr, {200, 200}, {200, 200});
    b->gameObject()->SetLocalScale({0.82f, 0.82f, 1.0f});  // a tween's value
    Input::InjectPointer(true, 200, 200);
    ui.Frames(20);
    EXPECT_TRUE(b->held());
    EXPECT_LT(b->visualScale(), 0.95f);
    // The held button draws smaller, about its pivot.
    UiFrame held = RectTransform::FrameOf(*b->gameObject());
    // The object's scale alone would give 200 * 0.82 = 164; the limit of 155.8 is met only if the
    // press scale is multiplied in as well.
    EXPECT_LT(held.size.x * held.toScreen.UniformScale(), 200 * 0.82f * 0.95f);
    EXPECT_NEAR(held.toScreen.offset.x, 200.0f, 1e-3f);

    Input::InjectPointer(false, 200, 200);
    float highest = 0.0f;
    // The overshoot passes within a few frames, so the highest value is kept along the way; the
    // end value alone would not show it.
    for (int i = 0; i < 60; ++i) {
        ui.Frame();
        highest = std::max(highest, b->visualScale());
    }
    EXPECT_GT(highest, 1.0f);  // the pop overshoots
    EXPECT_NEAR(b->visualScale(), 1.0f, 1e-3f);
    // Compared exactly: the feedback has its own scale and must never write to the object's, or it
    // would fight with a running tween.
    EXPECT_EQ(b->gameObject()->localScale(), glm::vec3(0.82f, 0.82f, 1.0f));
}

}  // namespace
}  // namespace tt::test
