// AnimationClip: an asset of keyframed and procedural motion for the named parts of a model.
// Each part (a path relative to the animation player's object, "" for the object itself) may
// have tracks of local position, Euler rotation (degrees) and scale, and sine waves added on top
// of its local position and rotation. A clip file looks like
//   { "name": "Swim", "length": 1.2, "loop": true,
//     "parts": {
//       "Body/Torso": { "rotation": { "interpolation": "smooth",
//                                     "keys": [[0, [0, 0, 0]], [0.6, [0, 0, 8]], [1.2, [0, 0, 0]]] } },
//       "Body/Arms":  { "rotationWave": { "amplitude": [0, 0, 12], "frequency": 0.83, "phase": 0.25 } } } }
// Keys are [time, [x, y, z]] in ascending time. Interpolation is "linear" (default) or "smooth"
// (a cubic through the keys, flat at the first and last key so a loop that ends where it began
// is seamless). A part without a track of a channel keeps its rest value for it; waves are
// offsets from the track value (or the rest value): value + amplitude * sin(2 pi (f t + phase)),
// with the phase in cycles. Waves run on the clip's unwrapped play time, so they stay smooth
// across loops of any length. The length defaults to the last key time, or one period of the
// slowest wave; the name defaults to the file's stem.
// Depends on: content (Assets, ContentError, Reflect), PoseMath, glm.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/PoseMath.h"
#include "platform/content/Reflect.h"

namespace tt {

enum class Interpolation { Linear, Smooth };

// One keyframe of a track.
struct ClipKey {
    float time = 0.0f;       // seconds from the clip's start
    glm::vec3 value{0.0f};   // position, Euler degrees or scale, by the track's channel
};

// Keys of one channel of one part.
struct ClipTrack {
    std::vector<ClipKey> keys;                          // ascending time; empty: no track
    Interpolation interpolation = Interpolation::Linear; // how values between keys are found
    std::vector<glm::vec3> tangents;                    // slopes at the keys, for smooth tracks

    bool empty() const { return keys.empty(); }
    glm::vec3 Sample(float time) const;
    // Fills `tangents` from the keys; the parser calls it once.
    void PrepareTangents();
};

// A sine offset on one channel of one part.
struct ClipWave {
    glm::vec3 amplitude{0.0f}; // peak offset per axis (units or degrees)
    float frequency = 0.0f;    // cycles per second; 0: no wave
    float phase = 0.0f;        // in cycles, so parts can run a fraction of a period apart

    bool empty() const { return frequency == 0.0f || amplitude == glm::vec3(0.0f); }
    glm::vec3 Sample(float time) const;
};

enum class ClipChannel { Position = 0, Rotation = 1, Scale = 2 };

// Everything a clip does to one part.
struct ClipPart {
    std::string path;                     // relative to the player's object; "" is the object itself
    std::array<ClipTrack, 3> tracks;      // by ClipChannel
    ClipWave positionWave;                // added to the position
    ClipWave rotationWave;                // added to the Euler rotation, in degrees

    bool Animates(ClipChannel channel) const;
    // The part's pose at `trackTime` (wrapped or clamped by the player) with waves at
    // `waveTime`; channels the clip leaves alone come from `rest`.
    LocalPose Sample(float trackTime, float waveTime, const LocalPose& rest) const;
};

struct AnimationClip {
    std::string name;            // what Play and CrossFade ask for
    float length = 0.0f;         // seconds of one cycle
    bool loop = false;           // loops forever; otherwise plays once and holds its last pose
    std::vector<ClipPart> parts; // the parts it moves
};

// Reads a clip from its JSON; `file` names it in errors and gives the default name. Throws
// ContentError with the JSON path of the first problem.
std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, const std::string& file);
// The asset loader: reads `path` under the asset root and parses it.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path);

}  // namespace tt
