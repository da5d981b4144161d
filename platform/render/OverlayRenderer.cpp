/*
 * Turns a DrawList2D into indexed GL draws. The constructor fixes the vertex layout, the index
 * binding and the sampler once, so Draw only refills the buffers and walks the quads in list
 * order, painting later ones over earlier ones. A GL context must be current for construction,
 * Draw and destruction. After a non-empty list, depth test and depth writes are on and blending
 * and scissor are off, whatever they were before.
 */
#include "platform/render/OverlayRenderer.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/render/Shaders.h"

namespace tt {

OverlayRenderer::OverlayRenderer() {
    program_ = shaders::Build(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
    screen_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Each attribute pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_
    // has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    // The vertex array remembers this binding, so it is made while vao_ is bound; Draw then gets
    // the indices back by binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

OverlayRenderer::~OverlayRenderer() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    glDeleteSamplers(1, &sampler_);
}

int OverlayRenderer::Draw(const DrawList2D& list, GpuResources& gpu, const Image& white) {
    // An empty list leaves all GL state untouched.
    if (list.quads.empty()) return 0;
    vertices_.clear();
    for (const Quad2D& q : list.quads)
        for (int i = 0; i < 4; ++i)
            vertices_.push_back({q.corners[i].x, q.corners[i].y, q.uvs[i].x, q.uvs[i].y, q.color.r, q.color.g, q.color.b,
                                 q.color.a});
    glBindVertexArray(vao_);
    // The index pattern is the same for every quad, so it is uploaded only when the list outgrows
    // it. Growth at least doubles: 10 quads against a capacity of 8 give 16 quads, or 96 indices.
    // vao_ must already be bound, or the upload would miss ibo_.
    if (list.quads.size() > quadCapacity_) {
        quadCapacity_ = std::max(list.quads.size(), quadCapacity_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(quadCapacity_ * 6);
        for (uint32_t q = 0; q < quadCapacity_; ++q)
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);

    glViewport(0, 0, Screen::width, Screen::height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    int draws = 0;
    // Runs of quads with the same picture and clip rectangle go in one draw.
    for (size_t i = 0; i < list.quads.size();) {
        const Quad2D& first = list.quads[i];
        // Only neighbours are joined, which keeps the painting order: pictures A, A, B, A take
        // three draws.
        size_t j = i + 1;
        while (j < list.quads.size() && list.quads[j].image == first.image && list.quads[j].clip == first.clip) ++j;
        glBindTexture(GL_TEXTURE_2D, gpu.Texture(first.image ? *first.image : white));
        // A clip without positive width and height means no clipping. On a 720-row screen, a clip
        // at y 100 with height 50 starts at GL row 570.
        if (first.clip.z > 0 && first.clip.w > 0) {
            glEnable(GL_SCISSOR_TEST);  // GL counts rows from the bottom
            glScissor(static_cast<GLint>(first.clip.x), static_cast<GLint>(Screen::height - first.clip.y - first.clip.w),
                      static_cast<GLsizei>(first.clip.z), static_cast<GLsizei>(first.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes: a run starting at quad 3 begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((j - i) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(i * 6 * sizeof(uint32_t)));
        ++draws;
        i = j;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return draws;
}

}  // namespace tt
