// SettingsMenu: the expandable settings button. A press of the main button unfolds a column of
// item buttons out of it over a growing backdrop and turns the button half a turn; the next
// press folds them back. The items' unfolded places are wherever the template puts them: the
// menu records them on its first frame and then folds the items away at once. Item 0 switches
// vibration and item 1 switches sound (music and effects); each shows its state by its colour
// (white on, grey off).
// Positions are the items' anchored positions, so the items and the main button are siblings
// with the same anchors. Durations and easings are authored; the code has none of its own.
// The sound switch is stored under "SOUND" (1 on, 0 off, default on) and applied through the
// audio device's mute switch by ApplySound, which every scene calls as it starts.
// Depends on: core, content, tween, ui, audio (AudioDevice), storage; SaveSystem (vibration).
#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UIImage.h"

namespace tt {

class SettingsMenu : public Component {
public:
    static constexpr const char* PPK_SOUND = "SOUND";

    Handle<UIImage> menuBg;                        // backdrop, by fill amount 0 (folded) .. 1 (unfolded)
    Handle<GameObject> mainMenuBtn;                // the settings button itself
    std::vector<Handle<GameObject>> menuItems;     // item buttons with an image; 0 vibration, 1 sound
    std::vector<glm::vec2> menuItemsPositions;     // the items' unfolded places, recorded on the first frame
    glm::vec2 spacing{0.0f, 0.0f};                 // authored; the layout comes from the template instead
    float rotationDuration = 0.0f;                 // the main button's half turn, seconds
    Ease rotationEase = Ease::Linear;              // easing of that turn
    float expandDuration = 0.0f;                   // unfolding of the backdrop and the item moves
    float collapseDuration = 0.0f;                 // folding of them
    Ease expandEase = Ease::Linear;                // easing of the unfolding moves
    Ease collapseEase = Ease::Linear;              // easing of the folding moves
    float expandFadeDuration = 0.0f;               // the items' fade-in
    float collapseFadeDuration = 0.0f;             // the items' fade-out
    bool isExpanded = false;                       // the menu is unfolded
    glm::vec2 mainBtnPosition{0.0f, 0.0f};         // the main button's place, recorded on the first frame
    int itemsCount = 0;                            // number of items, recorded on the first frame

    // Button operations.
    void ToggleMenu();
    void VibrateBtn();
    void SoundBtn();

    // The stored sound switch, and its application to the audio device.
    static bool GetSound();
    static void SetSound(bool on);
    static void ApplySound();

    void Start() override;
    static void Reflect(Fields<SettingsMenu>& f);

private:
    void ResetPositions();
    void ShowSwitch(size_t item, bool on);
};

}  // namespace tt
