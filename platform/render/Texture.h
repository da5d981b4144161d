// Texture: an asset kind: pixels and how they are sampled. A texture file is a PNG
// ("textures/pearl.png") or a JSON description ("textures/sand.json"):
//   {"file": "textures/fin.png", "repeat": false}
//   {"pattern": {"kind": "noise", "base": "#E8D7A8", "accent": "#C9B27A", "frequency": 4}}
// Materials may also describe a texture inline with the same keys.
// Depends on: Image, ProceduralTexture, Assets, Log, stb_image.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/render/Image.h"

namespace tt {

struct Texture {
    bool repeat = true;  // tiles beyond 0..1 (materials scale and scroll it); false clamps at the edge
    bool smooth = true;  // filtered with mipmaps; false shows crisp pixels

    // The pixels, made when first asked for (by the renderer's upload): a pattern is generated
    // and a PNG decoded only then, so a run that draws nothing never pays for them. A PNG whose
    // header was read at load but whose data turns out broken is logged and stays empty (the
    // renderer shows an empty image in magenta).
    const Image& image() const;

    // Where the pixels come from; set by the loader.
    std::function<Image()> source;

private:
    mutable std::optional<Image> image_;  // the pixels once made
};

// Decodes a PNG file of the content whole, as the game does on its first use; throws ContentError
// when the header or the data is broken. --validate runs it on every picture.
void CheckPngFile(const std::string& path);

// The asset loader: a PNG file or a JSON description; throws ContentError.
std::shared_ptr<const Texture> LoadTexture(const std::string& path);
// Reads a texture description (a texture file's JSON, or one written inline in a material).
std::shared_ptr<Texture> ReadTexture(const Json& j, LoadContext& ctx);

}  // namespace tt
