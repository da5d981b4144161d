// Time: the clocks every component reads. The runtime advances them once per frame; a fixed
// physics step of 0.02 s; a time scale that frame time, fixed steps and routines all obey.
// Depends on: nothing.
#pragma once
#include <cstdint>

namespace tt {

struct Time {
    static inline float deltaTime = 0.0f;           // scaled seconds of this frame (the fixed step inside physics steps)
    static inline float unscaledDeltaTime = 0.0f;   // real seconds of this frame before the time scale
    static inline float fixedDeltaTime = 0.02f;     // seconds of game time per physics step
    static inline float timeScale = 1.0f;           // 0 pauses the game; 0.5 runs it at half speed
    static inline double time = 0.0;                // scaled seconds since the game started
    static inline double unscaledTime = 0.0;        // real seconds since the game started
    static inline double fixedTime = 0.0;           // scaled time of the last physics step
    static inline int64_t frameCount = 0;           // frames completed since the game started
    static inline bool inFixedStep = false;         // true while physics-step moments run

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = fixedTime = 0.0;
        frameCount = 0;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        inFixedStep = false;
    }
};

}  // namespace tt
