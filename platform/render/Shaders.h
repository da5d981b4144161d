// Shaders: the GLSL ES 3.00 programs of the forward renderer, and their compilation.
//   mesh:     per-pixel main directional light + up to four point/spot/directional lights,
//             hemispheric ambient, soft highlight, rim sheen, emission, linear fog; instanced;
//             one variant per set of features a material uses (the rest compiled out)
//   sky:      a full-screen gradient (top, horizon, bottom) with a glow toward the sun
//   particle: soft round camera-facing sprites, or soft streaks along given axes; instanced
//   overlay:  pixel-space textured, tinted quads
// Depends on: GLES3.
#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace tt::shaders {

inline constexpr int kMaxLocalLights = 4;

// Features of the mesh program, OR-ed into a variant's key.
enum MeshFeature : unsigned {
    kMainTexture = 1u << 0,   // the main texture is sampled (else the colour alone)
    kDetailTexture = 1u << 1, // a detail texture multiplies it
    kLit = 1u << 2,           // ambient and the main light (else the plain colour)
    kSpecular = 1u << 3,      // the main light's highlight (lit only)
    kLocalLights = 1u << 4,   // point, spot and extra directional lights (lit only)
    kRim = 1u << 5,           // sheen at grazing angles
    kFog = 1u << 6,           // linear fog by distance
};
inline constexpr unsigned kMeshVariantCount = 1u << 7;

// The mesh sources, without their first lines: MeshVariantHeader(features) (the version and the
// features' defines) goes before each.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
std::string MeshVariantHeader(unsigned features);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// Compiles and links a program; throws std::runtime_error with GL's log naming `name`.
GLuint Build(const char* vertex, const char* fragment, const char* name);

}  // namespace tt::shaders
