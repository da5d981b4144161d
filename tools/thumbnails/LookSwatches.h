// LookSwatches: the catalogue's looks (tail patterns, hair colours, skins) as small lit shapes
// on a soft underwater backdrop, for the swatch test that checks they read as distinct colours
// and for the thumbnail tool that renders the shop's round pictures of them.
//   CatalogueLooks looks = LoadCatalogueLooks();          // from catalogues/CharacterManager.json
//   Camera* camera = StageLooks(scene, eye, target, 30);
//   PutSwatch(scene, looks.patterns[0], {0, 0, 0});
// Depends on: content, render.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

class Camera;
class Scene;
struct Image;

// The looks of one catalogue row.
struct Look {
    std::string name;                    // from its material folder or file ("coral")
    MaterialPtr tail, fin, top, pickup;  // a pattern's four; a hair colour or skin only in `tail`
};

struct CatalogueLooks {
    std::vector<Look> patterns, hairs, skins;
};

// Reads the catalogue's rows and their materials under the asset root; throws ContentError.
CatalogueLooks LoadCatalogueLooks();

// A soft underwater backdrop, a sun from the upper left and a main camera at `eye` looking at
// `target`.
Camera* StageLooks(Scene& scene, glm::vec3 eye, glm::vec3 target, float fov);
// One primitive in material `m`.
MeshRenderer* PutPart(Scene& scene, PrimitiveKind kind, glm::vec3 at, const MaterialPtr& m, glm::vec3 euler = {},
                      glm::vec3 scale = glm::vec3(1));
// A tail with its fin below, the two cups of the top above, and a pickup floating beside it.
void PutSwatch(Scene& scene, const Look& look, glm::vec3 at, bool withPickup = true);
// Writes a square of the frame around `centre` (`half` pixels to each side) as a round picture
// of `size` pixels with a soft edge; false when the file cannot be written.
bool WriteRoundThumb(const Image& frame, glm::vec2 centre, int half, int size, const std::string& file);

}  // namespace tt
