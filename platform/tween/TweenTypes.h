// TweenTypes: the small option enums of tweens (how loops repeat, how rotations take their
// path), readable by name from content.
// Depends on: content/Reflect (EnumNames).
#pragma once
#include <array>
#include <cstdint>

#include "platform/content/Reflect.h"

namespace tt {

// What a tween does at the end of each loop but the last.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value and run again
    Yoyo,         // run backwards to the start value, then forwards again, ...
    Incremental,  // run again from the end value, adding the same change each loop
};

// How a rotation tween goes from its start angles to its end angles.
enum class RotateMode : uint8_t {
    Fast,       // shortest way: each Euler angle turns by at most 180 degrees
    FullAngle,  // every degree of the difference: 0 -> 360 is one full turn
};

template <> struct EnumNames<LoopType> {
    static constexpr std::array names{"Restart", "Yoyo", "Incremental"};
};
template <> struct EnumNames<RotateMode> {
    static constexpr std::array names{"Fast", "FullAngle"};
};

}  // namespace tt
