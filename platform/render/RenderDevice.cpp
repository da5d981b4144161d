#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace tt {

namespace {

#ifdef __EMSCRIPTEN__
// Whether the browser draws WebGL on the CPU (SwiftShader, llvmpipe: a machine without a usable GPU).
// A canvas's context keeps the attributes it was first made with, so this asks a throwaway canvas
// before the game's own context exists; browsers that hide the real renderer count as hardware.
bool BrowserRendersInSoftware() {
    return EM_ASM_INT({
        const gl = document.createElement("canvas").getContext("webgl2");
        const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        const lose = gl && gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    }) != 0;
}
#endif

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<RenderDevice> {
        if (error) *error = why + ": " + SDL_GetError();
        return nullptr;
    };
#ifdef __EMSCRIPTEN__
    const char* wanted = nullptr;  // a browser has one surface, the page's canvas, headless or not
#else
    const char* wanted = options.headless ? "offscreen" : nullptr;
#endif
    // The video driver is chosen when the subsystem starts; restart it if it runs the wrong one.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        bool isOffscreen = current && std::strcmp(current, "offscreen") == 0;
        if (isOffscreen != options.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (wanted) SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted);
        int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (wanted) SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (rc != 0) return fail(std::string("cannot start the ") + (wanted ? wanted : "default") + " video driver");
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Four samples a pixel smooth every edge, in the window and in screenshots alike (reading
    // the frame resolves them), unless the options ask for a plain framebuffer; a driver that
    // offers no multisampled context gets a plain one.
    bool multisample = options.multisample;
#ifdef __EMSCRIPTEN__
    // A software WebGL pays for every sample on the CPU, as llvmpipe does below; the page's one
    // canvas cannot be given a second context, so the choice is made before the first.
    if (multisample && !options.headless && BrowserRendersInSoftware()) multisample = false;
#endif
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);

    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->headless_ = options.headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    auto createWindow = [&] {
        device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           options.width, options.height, flags);
    };
    auto withoutSamples = [] {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    };
    createWindow();
    if (!device->window_) {
        withoutSamples();
        createWindow();
    }
    if (!device->window_) return fail("cannot create the window");
    device->context_ = SDL_GL_CreateContext(device->window_);
    if (!device->context_) {
        withoutSamples();
        device->context_ = SDL_GL_CreateContext(device->window_);
    }
    if (!device->context_) return fail("cannot create an OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(device->window_, device->context_);
    // A software rasteriser (Mesa's llvmpipe, no GPU) pays for every sample on the CPU: a window
    // there, where each frame counts, gets a plain framebuffer; headless frames are only drawn for
    // screenshots, which keep their samples.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (options.multisample && !options.headless && renderer && std::strstr(renderer, "llvmpipe")) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(device->context_));
        SDL_DestroyWindow(device->window_);
        withoutSamples();
        createWindow();
        if (!device->window_) return fail("cannot create the window");
        device->context_ = SDL_GL_CreateContext(device->window_);
        if (!device->context_) return fail("cannot create an OpenGL ES 3.0 context");
        SDL_GL_MakeCurrent(device->window_, device->context_);
    }
    if (!options.headless) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    device->RefreshScreenSize();
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    Log::Info(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (options.headless ? " (offscreen)" : "") +
              ", " + std::to_string(samples) + " samples a pixel");
    return device;
}

RenderDevice::~RenderDevice() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

int RenderDevice::width() const { return Screen::width; }
int RenderDevice::height() const { return Screen::height; }

void RenderDevice::RefreshScreenSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w <= 0 || h <= 0) return;  // minimised windows report zero; keep the last real size
    Screen::width = w;
    Screen::height = h;
    Screen::dpiScale = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
}

void RenderDevice::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
        events_.quit = true;
        return;
    }
    auto background = [this](bool away) {
        if (away == backgrounded_) return;
        backgrounded_ = away;
        (away ? events_.backgrounded : events_.restored) = true;
    };
    if (event.type == SDL_APP_WILLENTERBACKGROUND) background(true);
    if (event.type == SDL_APP_DIDENTERFOREGROUND) background(false);
    if (event.type != SDL_WINDOWEVENT || SDL_GetWindowFromID(event.window.windowID) != window_) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            int oldW = Screen::width, oldH = Screen::height;
            RefreshScreenSize();
            if (oldW != Screen::width || oldH != Screen::height) events_.resized = true;
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: background(true); break;
#ifdef __EMSCRIPTEN__
        case SDL_WINDOWEVENT_HIDDEN: background(true); break;  // the page's tab is hidden
#endif
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: background(false); break;
        case SDL_WINDOWEVENT_CLOSE: events_.quit = true; break;
        default: break;
    }
}

WindowEvents RenderDevice::TakeEvents() {
    WindowEvents out = events_;
    events_ = {};
    return out;
}

bool RenderDevice::CaptureFrame(Image& out) const {
    const int w = Screen::width, h = Screen::height;
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = out.pixels.data() + row * y;
        uint8_t* b = out.pixels.data() + row * (h - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // a screenshot is opaque
    ++out.version;
    return true;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const {
    Image frame;
    if (!CaptureFrame(frame)) {
        Log::Error("screenshot: cannot read the frame for " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.pixels.data(), frame.width * 4)) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

void RenderDevice::Present() {
    if (!pendingScreenshot_.empty()) {
        SaveScreenshot(pendingScreenshot_);
        pendingScreenshot_.clear();
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace tt
