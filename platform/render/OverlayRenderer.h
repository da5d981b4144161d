// OverlayRenderer: the GL side of the 2D overlay: builds one vertex buffer from a DrawList2D
// per frame and draws runs of quads that share a picture and clip rectangle in one call each.
// Depends on: GLES3, DrawList2D, GpuResources, Shaders.
#pragma once
#include <GLES3/gl3.h>

#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/GpuResources.h"

namespace tt {

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Draws the list over the frame; `white` stands in for quads without a picture. Returns the
    // number of draw calls.
    int Draw(const DrawList2D& list, GpuResources& gpu, const Image& white);

private:
    struct Vertex {
        float x, y;        // window pixels
        float u, v;        // texture coordinates
        float r, g, b, a;  // tint
    };

    GLuint program_ = 0;
    GLint screen_ = -1;              // uniform: frame size in pixels
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint sampler_ = 0;             // smooth, clamped
    size_t quadCapacity_ = 0;        // quads the index buffer covers
    std::vector<Vertex> vertices_;   // reused every frame
};

}  // namespace tt
