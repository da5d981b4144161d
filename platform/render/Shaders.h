// Shaders: the GLSL ES 3.00 programs of the forward renderer, and their compilation.
//   mesh:     per-pixel main directional light + up to four point/spot/directional lights,
//             hemispheric ambient, soft highlight, rim sheen, emission, linear fog; instanced
//   sky:      a full-screen gradient (top, horizon, bottom) with a glow toward the sun
//   particle: soft round camera-facing sprites; instanced
//   overlay:  pixel-space textured, tinted quads
// Depends on: GLES3.
#pragma once
#include <GLES3/gl3.h>

namespace tt::shaders {

inline constexpr int kMaxLocalLights = 4;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// Compiles and links a program; throws std::runtime_error with GL's log naming `name`.
GLuint Build(const char* vertex, const char* fragment, const char* name);

}  // namespace tt::shaders
