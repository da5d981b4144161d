// DrawList2D: screen-space quads drawn over the 3D frame, in the order they were added (the UI
// fills it from its canvases each frame; the renderer draws it after the scene).
// Coordinates are window pixels with the origin at the top left, y down.
// Depends on: Image, Color, glm.
#pragma once
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace tt {

struct Quad2D {
    std::array<glm::vec2, 4> corners;  // top-left, top-right, bottom-right, bottom-left, in pixels
    std::array<glm::vec2, 4> uvs;      // texture coordinates of the corners (0..1, v down)
    Color color;                       // multiplies the texture (or is the fill when no image)
    const Image* image = nullptr;      // nullptr draws a flat colour
    glm::vec4 clip{0, 0, 0, 0};        // x, y, width, height of a scissor rectangle; zero size = none
};

struct DrawList2D {
    std::vector<Quad2D> quads;  // back to front

    void Clear() { quads.clear(); }
    // An axis-aligned rectangle, the common case.
    void AddRect(glm::vec2 topLeft, glm::vec2 size, Color color, const Image* image = nullptr,
                 glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}) {
        Quad2D q;
        q.corners = {topLeft, {topLeft.x + size.x, topLeft.y}, topLeft + size, {topLeft.x, topLeft.y + size.y}};
        q.uvs = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        q.color = color;
        q.image = image;
        quads.push_back(q);
    }
};

}  // namespace tt
