// Ui: what game code and automation scripts ask of the UI as a whole: the main camera's
// projection (set by the app, so the UI does not depend on the renderer), and pressing buttons
// by name. Works on the active scene.
//   scoreRect->SetScreenPosition(glm::vec2(Ui::WorldToScreen(anchor->position())));
//   Ui::ClickButton("StartButton");         // the first one
//   Ui::ClickButton("ChoiceButton", 2);     // the third one in hierarchy order
// Depends on: Button, Runtime, glm.
#pragma once
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tt {

class Button;

class Ui {
public:
    using WorldToScreenFn = std::function<glm::vec3(glm::vec3)>;

    // `fn` maps a world position to window pixels from the top-left and a depth (> 0 in front
    // of the camera). An empty function removes it.
    static void SetWorldToScreen(WorldToScreenFn fn);
    static bool HasWorldToScreen();
    // (0, 0, -1) while no projection is set.
    static glm::vec3 WorldToScreen(glm::vec3 world);

    // The `index`-th (from 0) button in hierarchy order on an object named `name` that is
    // active, under an enabled canvas, not being destroyed and interactable; nullptr if none.
    static Button* FindButton(std::string_view name, int index = 0);
    // Presses that button as a tap would; false when there is none.
    static bool ClickButton(std::string_view name, int index = 0);
    // The button a tap at a window point would press (nullptr when the point hits nothing
    // pressable, or something that swallows presses).
    static Button* ButtonAt(glm::vec2 point);
};

}  // namespace tt
