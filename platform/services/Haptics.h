// Haptics: the game's feedback pulses (selection, success, impacts...) with a global on/off switch.
// Every request is recorded in the journal channel "haptics" for the state dump, whether it plays
// or not. While enabled, a request with rumble rumbles the first connected SDL game controller,
// when the program has initialised SDL's game controller subsystem; otherwise nothing plays.
// Main thread only. Depends on: SDL2 (game controller), core/Journal.
#pragma once

namespace tt {

enum class HapticKind { Selection, Success, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact };

class Haptics {
public:
    // Records {"kind":"LightImpact","rumble":false,"enabled":true}; plays only while enabled.
    static void Play(HapticKind kind, bool rumble);
    // On at start; the game applies the player's stored setting on its first frame.
    static void SetEnabled(bool on);
    static bool Enabled();
    static const char* KindName(HapticKind kind);
};

}  // namespace tt
