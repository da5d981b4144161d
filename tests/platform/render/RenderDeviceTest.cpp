// The headless device: the window events the app hands it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "RenderTestSupport.h"

namespace tt::test {
namespace {

// Feeds hand-made SDL events straight to the device, so the tests do not depend on a window system
// to send them.
class RenderDeviceTest : public HeadlessRenderTest {
protected:
    SDL_Event WindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // Carries the id of the device's real window, as a genuine SDL event would.
        e.window.windowID = SDL_GetWindowID(device().window());
        e.window.event = kind;
        return e;
    }
};

TEST_F(RenderDeviceTest, WindowEventsArePolledOnceEach) {
    EXPECT_TRUE(device().headless());
    device().HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(device().backgrounded());
    // Two views of one change: backgrounded() is a lasting state, while TakeEvents() reports the
    // moment of change and clears it. The state above was read first and must not use up the
    // event.
    WindowEvents first = device().TakeEvents();
    EXPECT_TRUE(first.backgrounded);
    EXPECT_FALSE(first.restored);
    EXPECT_FALSE(first.quit);
    device().HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already away: nothing new
    EXPECT_FALSE(device().TakeEvents().backgrounded);
    device().HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    WindowEvents back = device().TakeEvents();
    EXPECT_TRUE(back.restored);
    EXPECT_FALSE(device().backgrounded());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    device().HandleEvent(quit);
    EXPECT_TRUE(device().TakeEvents().quit);
    EXPECT_FALSE(device().TakeEvents().quit);  // taken once
}

}  // namespace
}  // namespace tt::test
