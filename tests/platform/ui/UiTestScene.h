// UiTestScene: a live scene (tests/support/TestScene) with one canvas, driven by real frames whose
// input stage does what the app does (Input::BeginFrame, then UiSystem::Update), plus builders
// for UI elements.
#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestScene.h"

namespace tt::test {

class UiFrameHost : public RuntimeHost {
public:
    void ReadInput() override {
        Input::BeginFrame();
        if (Scene* s = Runtime::ActiveScene()) UiSystem::Update(*s);
    }
};

class UiTestScene {
public:
    explicit UiTestScene(int width = 1080, int height = 1920) {
        Screen::width = width;
        Screen::height = height;
        Input::Reset();
        Toast::Clear();
        canvasObject = scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTestScene() { Input::Reset(); }
    UiTestScene(const UiTestScene&) = delete;
    UiTestScene& operator=(const UiTestScene&) = delete;

    Scene& scene() { return world_.scene(); }

    // A fixed-size element centred on `centre` (canvas units from the parent's top-left).
    GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
        GameObject* o = scene().CreateObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o;
    }
    // An element with an image and a button that counts its clicks.
    Button* AddButton(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size, int* clicks = nullptr) {
        GameObject* o = Element(name, parent, centre, size);
        o->AddComponent<UIImage>();
        auto* b = o->AddComponent<Button>();
        if (clicks) b->SetOnClick([clicks] { ++*clicks; });
        return b;
    }

    void Frame(float seconds = 1.0f / 60.0f) { Runtime::Frame(seconds); }
    void Frames(int n) { world_.Frames(n); }
    // A press and release at a window point, one frame each.
    void Tap(glm::vec2 p) {
        Input::InjectPointer(true, p.x, p.y);
        Frame();
        Input::InjectPointer(false, p.x, p.y);
        Frame();
    }
    DrawList2D Draw() {
        DrawList2D list;
        UiSystem::Draw(scene(), list);
        return list;
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

private:
    UiFrameHost host_;                    // before the scene that uses it, after it when they go
    TestScene world_{"ui-test", &host_};
};

}  // namespace tt::test
