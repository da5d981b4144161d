/*
 * Connects the game to the outside: window events and input flow in, drawn frames flow out, and
 * script commands are turned into calls on the UI, the preferences, the operations table and the
 * runtime. The device and its renderer are made together, either by OpenWindow for a window or by
 * the first EnsureRenderer call when headless. Both paths share the same drawing step, while
 * presenting is left to the callers that have a window. Quitting and minimising are only recorded
 * as flags here, for the app's loop to act on.
 */
#include "app/GameHost.h"

#include <SDL.h>

#include "app/StateDump.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/Operations.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace tt {

GameHost::GameHost(bool headless) : headless_(headless) {
    // The HUD and the flying pearl icons place UI at projected world points.
    Ui::SetWorldToScreen([](glm::vec3 world) {
        // Looked up at each call, so the projection follows whichever camera is the main one at
        // that moment; without one the point becomes the origin.
        Camera* camera = Camera::Main();
        return camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
    });
}

GameHost::~GameHost() {
    // The renderer was built on *device_, so it has to go before the device does.
    renderer_.reset();
    device_.reset();
}

bool GameHost::OpenWindow(std::string& why) {
    if (headless_) return true;
    WindowOptions options;
    options.headless = false;
    options.title = "Tidetail";
    device_ = RenderDevice::Create(options, &why);
    if (!device_) return false;
    renderer_ = std::make_unique<Renderer>(*device_);
    return true;
}

bool GameHost::EnsureRenderer(std::string& why) {
    // In a window OpenWindow has already made the renderer. Headless, the first call makes an
    // offscreen one and later calls reuse it.
    if (renderer_) return true;
    WindowOptions options;
    options.headless = true;
    device_ = RenderDevice::Create(options, &why);
    if (!device_) return false;
    renderer_ = std::make_unique<Renderer>(*device_);
    return true;
}

void GameHost::PollWindowEvents() {
    // Testing device_ alone would not do: a headless run has a device too once a screenshot has
    // been taken.
    if (headless_ || !device_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        device_->HandleEvent(event);
        Input::HandleEvent(event);
    }
    WindowEvents events = device_->TakeEvents();
    if (events.quit) quit_ = true;
    // The backgrounded_ tests pause and resume the sound only on a change. Restoring is handled
    // last, so minimising and restoring within one poll ends with the game in the foreground.
    if (events.backgrounded && !backgrounded_) {
        backgrounded_ = true;
        AudioDevice::SetPaused(true);
    }
    if (events.restored && backgrounded_) {
        backgrounded_ = false;
        AudioDevice::SetPaused(false);
    }
}

void GameHost::ReadInput() {
    Input::BeginFrame();
    if (Scene* scene = Runtime::ActiveScene()) UiSystem::Update(*scene);
}

// Uses renderer_ without a test, so OpenWindow in a window, or EnsureRenderer, must have succeeded
// first.
void GameHost::DrawFrame(Scene& scene) { renderer_->Render(scene, UiSystem::Draw); }

void GameHost::Render(Scene& scene) {
    if (headless_ || !renderer_ || backgrounded_) return;
    DrawFrame(scene);
    device_->Present();
}

bool GameHost::Click(const std::string& name, int nth, std::string& why) {
    // Scripts count buttons from 1 and ClickButton from 0, so nth 1 asks for index 0.
    if (Ui::ClickButton(name, nth - 1)) return true;
    why = "no active, visible, interactable button named \"" + name + "\"" +
          (nth > 1 ? " (number " + std::to_string(nth) + ")" : "");
    return false;
}

void GameHost::Pointer(bool down, float x, float y) { Input::InjectPointer(down, x, y); }

void GameHost::SetPreference(const std::string& key, int value) { PreferenceStore::SetInt(key, value); }

void GameHost::Reload() { Runtime::ReloadActiveScene(); }

bool GameHost::Call(const std::string& operation, const std::vector<std::string>& args, std::string& why) {
    // Checked first so that a misspelt name is reported to the script through `why`.
    if (!Operations::Exists(operation)) {
        why = "unknown operation \"" + operation + "\"";
        return false;
    }
    Operations::Invoke(operation, nullptr, args);
    return true;
}

bool GameHost::Screenshot(const std::string& file, std::string& why) {
    Scene* scene = Runtime::ActiveScene();
    if (!scene) {
        why = "no scene to show";
        return false;
    }
    if (!EnsureRenderer(why)) {
        why = "cannot render: " + why;
        return false;
    }
    DrawFrame(*scene);
    if (!device_->SaveScreenshot(file)) {
        why = "cannot write " + file;
        return false;
    }
    if (!headless_) device_->Present();
    return true;
}

bool GameHost::Dump(const std::string& file, std::string& why) { return WriteStateDump(file, why); }
double GameHost::GameTime() const { return Time::time; }
float GameHost::WindowWidth() const { return static_cast<float>(Screen::width); }
float GameHost::WindowHeight() const { return static_cast<float>(Screen::height); }

}  // namespace tt
