#include "platform/services/Haptics.h"

#include <SDL.h>

#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Journal.h"

namespace tt {
namespace {

bool g_enabled = true;

// One controller pulse: the two motors and how long they run.
struct Rumble {
    uint16_t low;         // heavy, low-frequency motor: the weight of an impact
    uint16_t high;        // light, high-frequency motor: crispness
    uint32_t durationMs;  // long enough to feel, short enough not to blur into the next pulse
};

Rumble RumbleOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return {0x0000, 0x3000, 25};
        case HapticKind::Success: return {0x5000, 0x9000, 120};
        case HapticKind::Failure: return {0xB000, 0x5000, 250};
        case HapticKind::LightImpact: return {0x3000, 0x4000, 40};
        case HapticKind::MediumImpact: return {0x7000, 0x6000, 70};
        case HapticKind::HeavyImpact: return {0xC000, 0x8000, 110};
        case HapticKind::RigidImpact: return {0x4000, 0xFFFF, 45};
    }
    return {0, 0, 0};
}

#ifndef __EMSCRIPTEN__
// The first attached game controller, opened on demand. Looked up by SDL's own bookkeeping each
// time rather than cached, so a controller pulled out or an SDL restart never leaves a stale pointer.
SDL_GameController* FirstController() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        if (!pad) pad = SDL_GameControllerOpen(index);  // stays open; SDL closes it at shutdown
        if (pad && SDL_GameControllerGetAttached(pad)) return pad;
    }
    return nullptr;
}
#endif

}  // namespace

void Haptics::Play(HapticKind kind, bool rumble) {
    Journal::Record("haptics", {{"kind", KindName(kind)}, {"rumble", rumble}, {"enabled", g_enabled}});
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates through navigator.vibrate (absent on desktops and iPhones).
    if (g_enabled && rumble) {
        EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, static_cast<int>(RumbleOf(kind).durationMs));
    }
#else
    if (!g_enabled || !rumble || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    if (SDL_GameController* pad = FirstController()) {
        Rumble pulse = RumbleOf(kind);
        SDL_GameControllerRumble(pad, pulse.low, pulse.high, pulse.durationMs);  // unsupported pads just refuse
    }
#endif
}

void Haptics::SetEnabled(bool on) { g_enabled = on; }

bool Haptics::Enabled() { return g_enabled; }

const char* Haptics::KindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "Selection";
        case HapticKind::Success: return "Success";
        case HapticKind::Failure: return "Failure";
        case HapticKind::LightImpact: return "LightImpact";
        case HapticKind::MediumImpact: return "MediumImpact";
        case HapticKind::HeavyImpact: return "HeavyImpact";
        case HapticKind::RigidImpact: return "RigidImpact";
    }
    return "Unknown";
}

}  // namespace tt
