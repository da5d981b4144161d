// The settings menu: the first frame folds the items onto the main button, each press of the
// main button unfolds or folds and turns the button half a turn from zero, a menu without items
// only turns and fills, and the vibration and sound switches store, apply and show their state.
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/RegisterTween.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveSystem.h"
#include "screens/SettingsMenu.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Builds a small menu by hand and follows it through folding, unfolding and its two switches.
// MakeMenu places the main button and the items and sets every duration before it runs a frame,
// because the menu records the resting places and folds itself in that first frame. After that the
// tests alternate ToggleMenu with a wait longer than the longest tween and then read positions,
// alpha, fill and rotation. Item 0 belongs to vibration and item 1 to sound.
class SettingsMenuTest : public GameTestScene {
protected:
    // A menu whose items rest at (0, 150 * (i + 1)) above a main button at (10, 20).
    SettingsMenu* MakeMenu(int items) {
        GameObject* root = scene().CreateObject("Settings");
        menu = root->AddComponent<SettingsMenu>();
        GameObject* main = scene().CreateObject("Main", root);
        RectTransform::Of(*main).anchoredPosition = {10.0f, 20.0f};
        menu->mainMenuBtn = main;
        menu->menuBg = scene().CreateObject("Bg", root)->AddComponent<UIImage>();
        for (int i = 0; i < items; ++i) {
            GameObject* item = scene().CreateObject("Item" + std::to_string(i), root);
            RectTransform::Of(*item).anchoredPosition = {0.0f, 150.0f * static_cast<float>(i + 1)};
            item->AddComponent<UIImage>();
            menu->menuItems.push_back(item);
        }
        menu->rotationDuration = 0.2f;
        menu->expandDuration = 0.3f;
        menu->collapseDuration = 0.25f;
        menu->expandFadeDuration = 0.2f;
        menu->collapseFadeDuration = 0.1f;
        menu->expandEase = Ease::OutBack;
        menu->collapseEase = Ease::InBack;
        Frames(1);
        return menu;
    }
    // Two spare frames let a tween of exactly s seconds finish despite rounding: 0.3 s runs 20
    // frames instead of 18.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 2); }
    glm::vec2 Place(int i) const { return RectTransform::Of(*menu->menuItems[i]).anchoredPosition; }
    const Color& ColourOf(int i) const { return menu->menuItems[i]->GetComponent<UIImage>()->color; }
    // The main button's turn about z, in degrees, 0..360.
    float MainTurn() const {
        const glm::quat q = menu->mainMenuBtn->localRotation();
        // A turn by t about z is stored as z = sin(t / 2) and w = cos(t / 2), so twice the
        // arctangent gives t back. Half a turn has z = 1 and w = 0: 2 * 90 = 180 degrees. This
        // holds only while the button turns about z alone.
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }

    SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenuTest, FirstFrameRecordsThePlacesAndFolds) {
    MakeMenu(2);
    EXPECT_EQ(menu->mainMenuBtn->GetSiblingIndex(), menu->mainMenuBtn->parent()->childCount() - 1)
        << "drawn over the items";
    EXPECT_EQ(menu->itemsCount, 2);
    EXPECT_EQ(menu->mainBtnPosition, glm::vec2(10, 20));
    ASSERT_EQ(menu->menuItemsPositions.size(), 2u);
    // Item 1 rests at 150 * (1 + 1) = 300. This list is what unfolding returns to, so it must be
    // filled before the first fold moves the items.
    EXPECT_EQ(menu->menuItemsPositions[1], glm::vec2(0, 300));
    // Eight frames cover the 0.1 s fade but not the 0.25 s collapse, so the exact positions below
    // show that the first fold places the items at once.
    Seconds(0.1f);
    EXPECT_FALSE(menu->isExpanded);
    EXPECT_EQ(menu->menuBg->fillAmount, 0.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Place(i), glm::vec2(10, 20));
        EXPECT_NEAR(ColourOf(i).a, 0.0f, 1e-5f);
    }
}

TEST_F(SettingsMenuTest, TwoPressesUnfoldAndFoldAgain) {
    MakeMenu(2);
    Seconds(0.1f);
    menu->ToggleMenu();
    EXPECT_TRUE(menu->isExpanded);
    // Read before any frame has run, so the alpha is set by ToggleMenu itself and not by a tween
    // step.
    EXPECT_EQ(ColourOf(0).a, 0.0f) << "the fade-in starts from alpha 0";
    Seconds(0.3f);
    EXPECT_NEAR(menu->menuBg->fillAmount, 1.0f, 1e-5f);
    // OutBack overshoots its target on the way, so the places are compared only after the full 0.3
    // s.
    EXPECT_NEAR(glm::distance(Place(0), glm::vec2(0, 150)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Place(1), glm::vec2(0, 300)), 0.0f, 1e-3f);
    EXPECT_NEAR(ColourOf(1).a, 1.0f, 1e-5f);
    EXPECT_NEAR(MainTurn(), 180.0f, 0.01f);

    menu->ToggleMenu();
    // Again no frame in between: the button is back at zero as soon as the second press is
    // handled, and then makes the same half turn as before.
    EXPECT_NEAR(MainTurn(), 0.0f, 0.01f) << "each turn starts from zero";
    Seconds(0.3f);
    EXPECT_FALSE(menu->isExpanded);
    EXPECT_NEAR(menu->menuBg->fillAmount, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(Place(1), glm::vec2(10, 20)), 0.0f, 1e-3f);
    EXPECT_NEAR(ColourOf(0).a, 0.0f, 1e-5f);
    EXPECT_NEAR(MainTurn(), 180.0f, 0.01f);
}

TEST_F(SettingsMenuTest, AMenuWithoutItemsOnlyTurnsAndFills) {
    MakeMenu(0);
    menu->ToggleMenu();
    Seconds(0.3f);
    EXPECT_EQ(menu->itemsCount, 0);
    EXPECT_NEAR(menu->menuBg->fillAmount, 1.0f, 1e-5f);
    EXPECT_NEAR(MainTurn(), 180.0f, 0.01f);
    menu->VibrateBtn();  // no item to colour: only the setting changes
    menu->SoundBtn();
    EXPECT_FALSE(SaveSystem::GetVibration());
    EXPECT_FALSE(SettingsMenu::GetSound());
}

TEST_F(SettingsMenuTest, SwitchesStoreApplyAndShowTheirState) {
    struct Case {
        const char* name;          // the switch
        int item;                  // its menu item
        const char* key;           // where it is stored
        // A member pointer rather than a bound call, because MakeMenu creates a new menu for each
        // case.
        void (SettingsMenu::*press)();
        bool (*applied)();         // the state the platform now follows
    };
    const Case cases[] = {
        {"vibration", 0, SaveSystem::PPK_VIBRATE, &SettingsMenu::VibrateBtn, [] { return Haptics::Enabled(); }},
        {"sound", 1, SettingsMenu::PPK_SOUND, &SettingsMenu::SoundBtn, [] { return !AudioDevice::IsMuted(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadEmpty();
        // Clears what the previous case stored, so both switches begin at their default. That
        // default is on, since the first press stores 0.
        PreferenceStore::DeleteAll();
        MakeMenu(2);
        // The menu must be unfolded first: the colours below expect alpha 1, and folded items have
        // alpha 0.
        menu->ToggleMenu();
        Seconds(0.3f);
        (menu->*c.press)();
        EXPECT_EQ(PreferenceStore::GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.applied());
        EXPECT_EQ(ColourOf(c.item), Color(0.5f, 0.5f, 0.5f, 1.0f));
        (menu->*c.press)();
        EXPECT_EQ(PreferenceStore::GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.applied());
        EXPECT_EQ(ColourOf(c.item), Color(1, 1, 1, 1));
    }
}

TEST_F(SettingsMenuTest, StoredSoundIsAppliedWhenAMenuStarts) {
    PreferenceStore::SetInt(SettingsMenu::PPK_SOUND, 0);
    // Unmutes the device first, so the mute seen after MakeMenu can come only from the stored 0.
    AudioDevice::SetMuted(false);
    MakeMenu(2);
    EXPECT_TRUE(AudioDevice::IsMuted());
    menu->ToggleMenu();
    Seconds(0.3f);
    EXPECT_EQ(ColourOf(1), Color(0.5f, 0.5f, 0.5f, 1.0f)) << "the sound item shows the stored switch";
    EXPECT_EQ(ColourOf(0), Color(1, 1, 1, 1)) << "the vibration item keeps the template's colour";
    // The mute state belongs to the device and not to the scene, so the switch is turned on again
    // for the tests that follow.
    SettingsMenu::SetSound(true);
}

}  // namespace
}  // namespace tt::test
