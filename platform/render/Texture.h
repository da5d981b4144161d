// Texture: an asset kind: pixels and how they are sampled. A texture file is a PNG
// ("textures/pearl.png") or a JSON description ("textures/sand.json"):
//   {"file": "textures/fin.png", "repeat": false}
//   {"pattern": {"kind": "noise", "base": "#E8D7A8", "accent": "#C9B27A", "frequency": 4}}
// Materials may also describe a texture inline with the same keys.
// Depends on: Image, ProceduralTexture, Assets, stb_image.
#pragma once
#include <memory>
#include <string>

#include "platform/content/Assets.h"
#include "platform/render/Image.h"

namespace tt {

struct Texture {
    Image image;         // the pixels, uploaded by the renderer on first use
    bool repeat = true;  // tiles beyond 0..1 (materials scale and scroll it); false clamps at the edge
    bool smooth = true;  // filtered with mipmaps; false shows crisp pixels
};

// The asset loader: a PNG file or a JSON description; throws ContentError.
std::shared_ptr<const Texture> LoadTexture(const std::string& path);
// Reads a texture description (a texture file's JSON, or one written inline in a material).
std::shared_ptr<Texture> ReadTexture(const Json& j, LoadContext& ctx);

}  // namespace tt
