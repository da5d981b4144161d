/*
 * Merges mouse, finger and injected input into one pointer and hands it out a frame at a time.
 * Accepted events pass through Queue into a pending list; BeginFrame turns that list into the
 * frame's events and replays them to work out the values the getters return until the next call.
 * Two held flags are kept: pendingHeld follows events as they arrive and decides which are
 * accepted, while held follows only events already delivered to a frame.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "platform/core/Screen.h"
#include "platform/input/TouchInputRig.h"

namespace tt {
namespace {

struct PointerState {
    std::vector<PointerEvent> pending;  // received since the last BeginFrame
    std::vector<PointerEvent> frame;    // this frame's events
    bool pendingHeld = false;           // held after the pending events (decides what an injection means)
    bool held = false;                  // held after this frame's events
    bool wentDown = false;              // a press among this frame's events
    bool wentUp = false;                // a release among this frame's events
    glm::vec2 position{0.0f};           // after this frame's events
    float heldDeltaX = 0.0f;            // sideways pixels moved while held during this frame
    bool fingerIsPrimary = false;       // the primary pointer is a finger (its id below)
    SDL_FingerID primaryFinger = 0;     // the finger that went down first
};

// Built on first use, so callers don't depend on the initialization order of static objects.
PointerState& State() {
    static PointerState state;
    return state;
}

// Presses and releases strictly alternate in the queue: a press while held and a release while not
// held are dropped. Moves always pass, so a hovering mouse still updates the position.
void Queue(PointerPhase phase, glm::vec2 position) {
    auto& s = State();
    if (phase == PointerPhase::Down) {
        if (s.pendingHeld) return;  // a second press without a release
        s.pendingHeld = true;
    } else if (phase == PointerPhase::Up) {
        if (!s.pendingHeld) return;
        s.pendingHeld = false;
    }
    s.pending.push_back({phase, position});
}

glm::vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
    // SDL gives finger positions as fractions of the window, so 0.5 on a 540 pixel wide screen
    // becomes 270.
    return {f.x * static_cast<float>(Screen::width), f.y * static_cast<float>(Screen::height)};
}

glm::vec2 MousePixels(int x, int y) { return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * Screen::dpiScale; }

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
    auto& s = State();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // The held check must come before the flag below changes: a mouse press during a
            // finger drag would otherwise take the pointer over, and the finger's own release
            // would be ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || s.pendingHeld) return;
            s.fingerIsPrimary = false;
            Queue(PointerPhase::Down, MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || s.fingerIsPrimary) return;
            Queue(PointerPhase::Up, MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || (s.pendingHeld && s.fingerIsPrimary)) return;
            Queue(PointerPhase::Move, MousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (s.pendingHeld) return;  // only the first finger steers and taps
            s.fingerIsPrimary = true;
            s.primaryFinger = e.tfinger.fingerId;
            Queue(PointerPhase::Down, FingerPixels(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (!s.pendingHeld || !s.fingerIsPrimary || e.tfinger.fingerId != s.primaryFinger) return;
            Queue(PointerPhase::Move, FingerPixels(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (!s.pendingHeld || !s.fingerIsPrimary || e.tfinger.fingerId != s.primaryFinger) return;
            Queue(PointerPhase::Up, FingerPixels(e.tfinger));
            // Lets later mouse releases through again, since they are ignored while a finger is
            // primary.
            s.fingerIsPrimary = false;
            break;
        default:
            break;
    }
}

void Input::InjectPointer(bool down, float x, float y) {
    auto& s = State();
    glm::vec2 p{x, y};
    // Takes the pointer over from a finger: that finger's remaining motion and release are
    // ignored.
    s.fingerIsPrimary = false;
    if (down) {
        Queue(s.pendingHeld ? PointerPhase::Move : PointerPhase::Down, p);
    } else {
        // A release while held becomes a move and then an up at the same point. With nothing held,
        // only a move is queued.
        if (s.pendingHeld) Queue(PointerPhase::Move, p);
        Queue(s.pendingHeld ? PointerPhase::Up : PointerPhase::Move, p);
    }
}

void Input::BeginFrame() {
    auto& s = State();
    // Swapping lets both vectors keep their storage. The list returned by FrameEvents changes its
    // contents here.
    s.frame.swap(s.pending);
    s.pending.clear();
    s.wentDown = s.wentUp = false;
    s.heldDeltaX = 0.0f;
    for (const PointerEvent& e : s.frame) {
        // Measured before the position is overwritten, and a press never counts, so the jump to a
        // new touch is not a drag. Press at 100, move to 130, release at 120: 30 - 10 = 20.
        if (s.held && e.phase != PointerPhase::Down) s.heldDeltaX += e.position.x - s.position.x;
        s.position = e.position;
        if (e.phase == PointerPhase::Down) {
            s.held = true;
            // A tap that starts and ends within one frame sets both wentDown and wentUp and leaves
            // held false.
            s.wentDown = true;
        } else if (e.phase == PointerPhase::Up) {
            s.held = false;
            s.wentUp = true;
        }
    }
}

bool Input::GetPointerDown() { return State().wentDown; }
bool Input::GetPointerUp() { return State().wentUp; }
bool Input::GetPointer() { return State().held; }
glm::vec2 Input::pointerPosition() { return State().position; }
const std::vector<PointerEvent>& Input::FrameEvents() { return State().frame; }

float Input::GetAxis(std::string_view name) {
    if (name != "Mouse X" || !TouchInputRig::AnyActive() || Screen::width <= 0) return 0.0f;
    // A 54 pixel drag on a 540 pixel wide screen reads 10.
    return State().heldDeltaX / static_cast<float>(Screen::width) * kMouseXUnitsPerWidth;
}

void Input::Reset() { State() = PointerState{}; }

}  // namespace tt
