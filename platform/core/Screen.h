// Screen: the size of the window (or the offscreen frame) in pixels. Screen points everywhere
// (camera projection, UI positions, pointer) are window pixels from the top-left corner, y down.
// Depends on: nothing.
#pragma once

namespace tt {

struct Screen {
    static inline int width = 540;     // drawable width in pixels
    static inline int height = 960;    // drawable height in pixels
    static inline float dpiScale = 1;  // drawable pixels per window unit (high-DPI displays)
};

}  // namespace tt
