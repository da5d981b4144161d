// GameHost: what the app plugs into the frame loop and into automation scripts: SDL events
// before a frame, input and UI at its start; the renderer and the UI overlay near its end (always in
// a window, only for screenshots headless); scripted clicks, pointer events, prefs, dumps.
// Depends on: core, content, storage, render, ui, input, audio.
#pragma once
#include <memory>
#include <string>

#include "app/Script.h"
#include "platform/core/Runtime.h"

namespace tt {

class RenderDevice;
class Renderer;

class GameHost final : public RuntimeHost, public ScriptHost {
public:
    explicit GameHost(bool headless);
    ~GameHost() override;

    // Opens the window (or, headless, nothing yet); false with `why` when it cannot.
    bool OpenWindow(std::string& why);
    bool quitRequested() const { return quit_; }
    bool backgrounded() const { return backgrounded_; }
    // Reads the window's events (into Input, the quit and background flags); the loop calls it
    // once before every frame, and also while backgrounded, when no frame runs.
    void PollWindowEvents();

    // RuntimeHost
    void ReadInput() override;
    void Render(Scene& scene) override;

    // ScriptHost
    bool Click(const std::string& name, int nth, std::string& why) override;
    void Pointer(bool down, float x, float y) override;
    void SetPreference(const std::string& key, int value) override;
    void Reload() override;
    bool Call(const std::string& operation, const std::vector<std::string>& args, std::string& why) override;
    bool Screenshot(const std::string& file, std::string& why) override;
    bool Dump(const std::string& file, std::string& why) override;
    void Quit() override { quit_ = true; }
    double GameTime() const override;
    float WindowWidth() const override;
    float WindowHeight() const override;

    // The renderer (creating the offscreen one when headless) and one frame of the scene with its
    // UI overlay, not presented: screenshots draw through these, and so does the frame benchmark.
    bool EnsureRenderer(std::string& why);
    void DrawFrame(Scene& scene);

private:

    bool headless_;                          // no window; render only for screenshots
    bool quit_ = false;                      // the window was closed or a script asked to end
    bool backgrounded_ = false;              // minimised: no frames, no sound
    std::unique_ptr<RenderDevice> device_;   // the window or the offscreen surface, once needed
    std::unique_ptr<Renderer> renderer_;     // draws scenes on device_
};

}  // namespace tt
