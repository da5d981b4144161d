/*
 * Runs the settings menu from two recorded sets of places: the main button's own position and the
 * items' unfolded positions. Start records both and folds everything, and ToggleMenu then sends
 * the items back and forth between them. The two switch buttons write the stored setting first and
 * read it back to colour their item, so the colour follows the store and not a copy kept here.
 */
#include "screens/SettingsMenu.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "progress/SaveSystem.h"

namespace tt {
namespace {

constexpr float kFoldAtOnceFade = 0.1f;  // the first frame's fade of the items
const Color kSwitchOn{1.0f, 1.0f, 1.0f, 1.0f};
const Color kSwitchOff{0.5f, 0.5f, 0.5f, 1.0f};

// Gives null both for an empty handle and for an item without an image, so callers need one check.
UIImage* ImageOf(const Handle<GameObject>& item) { return item ? item->GetComponent<UIImage>() : nullptr; }

glm::vec2 PlaceOf(GameObject& object) { return RectTransform::Of(object).anchoredPosition; }

}  // namespace

void SettingsMenu::Reflect(Fields<SettingsMenu>& f) {
    f.Field("menuBg", &SettingsMenu::menuBg)
        .Field("mainMenuBtn", &SettingsMenu::mainMenuBtn)
        .Field("menuItems", &SettingsMenu::menuItems)
        .Field("menuItemsPositions", &SettingsMenu::menuItemsPositions)
        .Field("spacing", &SettingsMenu::spacing)
        .Field("rotationDuration", &SettingsMenu::rotationDuration)
        .Field("rotationEase", &SettingsMenu::rotationEase)
        .Field("expandDuration", &SettingsMenu::expandDuration)
        .Field("collapseDuration", &SettingsMenu::collapseDuration)
        .Field("expandEase", &SettingsMenu::expandEase)
        .Field("collapseEase", &SettingsMenu::collapseEase)
        .Field("expandFadeDuration", &SettingsMenu::expandFadeDuration)
        .Field("collapseFadeDuration", &SettingsMenu::collapseFadeDuration)
        .Field("isExpanded", &SettingsMenu::isExpanded)
        .Field("mainBtnPosition", &SettingsMenu::mainBtnPosition)
        .Field("itemsCount", &SettingsMenu::itemsCount);
}

// The order matters: the button's position is read and the position list sized before
// ResetPositions, which moves items onto that position and writes into the list by index.
void SettingsMenu::Start() {
    if (mainMenuBtn) {
        mainMenuBtn->SetAsLastSibling();  // drawn over the items
        mainBtnPosition = PlaceOf(*mainMenuBtn);
    }
    itemsCount = static_cast<int>(menuItems.size());
    menuItemsPositions.assign(menuItems.size(), glm::vec2(0.0f));
    // The sound item shows the stored switch from the start; the vibration item keeps the
    // template's colour until its first press.
    ShowSwitch(1, GetSound());
    ResetPositions();
    ApplySound();
}

// Each place is recorded before the item is moved. A second call while the items are folded would
// record the button's position as their unfolded place, and the menu would no longer open.
void SettingsMenu::ResetPositions() {
    if (menuBg) menuBg->fillAmount = 0.0f;
    for (size_t i = 0; i < menuItems.size(); ++i) {
        if (!menuItems[i]) continue;
        menuItemsPositions[i] = PlaceOf(*menuItems[i]);
        RectTransform::Of(*menuItems[i]).anchoredPosition = mainBtnPosition;
        if (UIImage* image = ImageOf(menuItems[i])) UiTween::Fade(*image, 0.0f, kFoldAtOnceFade);
    }
}

// The state flips first, and everything below follows the new value. A press during a running fold
// or unfold simply sets new targets.
void SettingsMenu::ToggleMenu() {
    isExpanded = !isExpanded;
    const float duration = isExpanded ? expandDuration : collapseDuration;
    const Ease ease = isExpanded ? expandEase : collapseEase;
    if (UIImage* bg = menuBg.Get()) UiTween::Fill(*bg, isExpanded ? 1.0f : 0.0f, duration);
    for (size_t i = 0; i < menuItems.size(); ++i) {
        if (!menuItems[i]) continue;
        // The size check covers a press before Start has filled the list: the items then head for
        // the main button's position instead of reading past the end.
        const glm::vec2 to = isExpanded && i < menuItemsPositions.size() ? menuItemsPositions[i] : mainBtnPosition;
        UiTween::AnchorMove(RectTransform::Of(*menuItems[i]), to, duration).SetEase(ease);
        UIImage* image = ImageOf(menuItems[i]);
        if (!image) continue;
        // Unfolding starts from fully clear, so the fade-in looks the same even when the item was
        // still partly visible from an interrupted fold.
        if (isExpanded) image->color.a = 0.0f;
        UiTween::Fade(*image, isExpanded ? 1.0f : 0.0f, isExpanded ? expandFadeDuration : collapseFadeDuration);
    }
    if (mainMenuBtn) {
        // The turn is put back to 0 before it starts, so each press plays the same 0 to 180
        // degrees and the angles do not add up.
        mainMenuBtn->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        Tween::LocalRotate(mainMenuBtn.Get(), {0.0f, 0.0f, 180.0f}, rotationDuration, RotateMode::FullAngle)
            .SetEase(rotationEase);
    }
}

void SettingsMenu::VibrateBtn() {
    SaveSystem::SetVibration(!SaveSystem::GetVibration());
    ShowSwitch(0, SaveSystem::GetVibration());
}

void SettingsMenu::SoundBtn() {
    SetSound(!GetSound());
    ShowSwitch(1, GetSound());
}

// A missing entry counts as on; a stored value other than 1 counts as off.
bool SettingsMenu::GetSound() { return PreferenceStore::GetInt(PPK_SOUND, 1) == 1; }

void SettingsMenu::SetSound(bool on) {
    PreferenceStore::SetInt(PPK_SOUND, on ? 1 : 0);
    ApplySound();
}

void SettingsMenu::ApplySound() { AudioDevice::SetMuted(!GetSound()); }

// An index past the list is ignored, so a template with fewer items still works. The whole colour
// is written, alpha 1 included.
void SettingsMenu::ShowSwitch(size_t item, bool on) {
    if (item >= menuItems.size()) return;
    if (UIImage* image = ImageOf(menuItems[item])) image->color = on ? kSwitchOn : kSwitchOff;
}

}  // namespace tt
