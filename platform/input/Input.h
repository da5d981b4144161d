// Input: the primary pointer (the first finger down, or the left mouse button) and the touch
// axis "Mouse X". SDL events reach it through HandleEvent; automation scripts inject the same
// pointer moves through InjectPointer. Events queue up until BeginFrame, which makes everything
// received since the previous call this frame's input, so nothing delivered between two frames
// is lost, whichever side of BeginFrame the app polls its events on.
//
// "Mouse X" is the sideways movement of the held pointer during this frame:
//     (dx in pixels / screen width) * kMouseXUnitsPerWidth
// positive to the right, 0 when nothing moves or nothing is held, and 0 unless a TouchInputRig
// is active. With 100 units per screen width the mermaid's steering (axis x 1.5, closing 24 % per
// 0.02 s step, at 60 frames per second) crosses the whole 18-unit path for a drag over about 60 %
// of the screen width.
// Depends on: Screen, TouchInputRig, SDL2 (in the .cpp only), glm.
#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace tt {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;   // press, movement or release of the primary pointer
    glm::vec2 position;   // window pixels from the top-left, y down
};

class Input {
public:
    static constexpr float kMouseXUnitsPerWidth = 100.0f;  // axis units for a drag across the full width

    // Turns SDL mouse and finger events into primary-pointer events (other fingers, other mouse
    // buttons and touch-emulated mouse events are ignored).
    static void HandleEvent(const SDL_Event& event);
    // The pointer is (or stays) down at x, y, or is released there: press, drag and release in
    // window pixels, for automation scripts.
    static void InjectPointer(bool down, float x, float y);
    // Makes the events received since the previous call this frame's input.
    static void BeginFrame();

    static bool GetPointerDown();  // the primary pointer went down during this frame
    static bool GetPointerUp();    // it was released during this frame
    static bool GetPointer();      // it is held at the end of this frame's events
    static glm::vec2 pointerPosition();
    // "Mouse X" (see above); any other name reads 0.
    static float GetAxis(std::string_view name);
    // This frame's pointer events in order (the UI replays them for its buttons and scroll views).
    static const std::vector<PointerEvent>& FrameEvents();

    // Forgets every event and the held state (tests, start-up).
    static void Reset();
};

}  // namespace tt
