// SoftRaster: draws a DrawList2D into an Image on the CPU, so tests can look at the UI without a
// GPU: convex quads (axis-aligned or not, degenerate triangles too), bilinear texture sampling,
// colour multiply, scissor clips, straight-alpha "over" blending, pixel-centre coverage.
// Depends on: DrawList2D, Image, stb_image_write (in the .cpp only).
#pragma once
#include <string>

#include "platform/render/DrawList2D.h"
#include "platform/render/Image.h"

namespace tt::test {

// Fills the image with one colour.
void ClearImage(Image& image, Color color);
// Draws every quad of the list over the image, in order.
void Rasterize(const DrawList2D& list, Image& target);
// The colour at a pixel as 0..1 floats.
Color PixelAt(const Image& image, int x, int y);
// Writes a PNG; false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace tt::test
