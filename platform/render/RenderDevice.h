// RenderDevice: the window and its OpenGL ES 3.0 context (SDL2), or, headless, the same context on
// SDL's offscreen video driver (EGL on Mesa, no display needed), so a frame renders identically
// in both. It keeps tt::Screen in step with the drawable size and takes screenshots.
//
// Events: the app owns the SDL event loop (input needs the same events) and hands every event to
// HandleEvent; the device keeps what the app must react to in a small polled struct:
//   while (SDL_PollEvent(&e)) { device.HandleEvent(e); input.HandleEvent(e); }
//   WindowEvents w = device.TakeEvents(); if (w.quit) ...
// Depends on: SDL2, GLES3, stb_image_write, Image, Screen.
#pragma once
#include <memory>
#include <string>

#include "platform/render/Image.h"

union SDL_Event;
struct SDL_Window;

namespace tt {

struct WindowOptions {
    int width = 540;                // window size in window units (portrait phone by default)
    int height = 960;
    bool headless = false;          // use SDL's offscreen driver instead of a real window
    std::string title = "Tidetail"; // window title
    bool vsync = true;              // wait for the display between frames (ignored headless)
    bool multisample = true;        // four samples a pixel where the driver offers them (see Create)
};

// What happened to the window since the last TakeEvents.
struct WindowEvents {
    bool quit = false;          // the user closed the window or the system asked the app to end
    bool resized = false;       // the drawable size changed; tt::Screen already holds the new size
    bool backgrounded = false;  // minimised or sent to the background: stop rendering, pause audio
    bool restored = false;      // back on screen after being backgrounded
};

class RenderDevice {
public:
    // A window (or offscreen surface) with a current GL ES 3.0 context; nullptr with a reason in
    // `error` when the platform cannot give one.
    static std::unique_ptr<RenderDevice> Create(const WindowOptions& options, std::string* error = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Feed every SDL event here; window events update the size and the polled struct.
    void HandleEvent(const SDL_Event& event);
    // The window events gathered since the last call, which clears them.
    WindowEvents TakeEvents();
    bool backgrounded() const { return backgrounded_; }
    bool headless() const { return headless_; }

    // Drawable size in pixels (also in tt::Screen).
    int width() const;
    int height() const;
    // Reads the frame drawn so far (call before Present): rows from the top.
    bool CaptureFrame(Image& out) const;
    // Writes the frame drawn so far to a PNG file; false with a log line on failure.
    bool SaveScreenshot(const std::string& path) const;
    // Asks for a screenshot of the frame being drawn; written by the next Present, before the swap.
    void RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    // Shows the frame (swaps buffers), writing a requested screenshot first.
    void Present();

    SDL_Window* window() const { return window_; }

private:
    RenderDevice() = default;
    void RefreshScreenSize();

    SDL_Window* window_ = nullptr;   // the SDL window (an offscreen one when headless)
    void* context_ = nullptr;        // the SDL_GLContext
    bool headless_ = false;          // created on the offscreen driver
    bool backgrounded_ = false;      // minimised or in the background right now
    WindowEvents events_;            // gathered since the last TakeEvents
    std::string pendingScreenshot_;  // file for the next Present; empty for none
};

}  // namespace tt
