// Sprite: a picture for UI images, with the borders that stay unscaled when it is drawn
// 9-sliced. Content refers to sprites by path: a PNG under the asset root
// ("sprites/shell.png"), or a generated shape ("shape/rounded", see Shapes.h).
// Depends on: Image, glm, stb_image (in the .cpp only).
#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/Image.h"

namespace tt {

struct Sprite {
    Image image;                 // the pixels (straight alpha)
    glm::vec4 border{0.0f};      // left, top, right, bottom slice borders in pixels
    std::string path;            // where it came from, for messages and dumps

    // Loads a PNG or generates a shape; throws ContentError for a missing or broken file.
    static std::shared_ptr<const Sprite> Load(const std::string& path);
};

}  // namespace tt
