/*
 * Keeps GL buffers and textures in step with their CPU sources by comparing the version stored at
 * the last upload with the source's current one. Each lookup stamps its entry with the frame
 * number that BeginFrame last set, and BeginFrame's periodic sweep reads those stamps to free idle
 * entries. Lookups, sweep and destructor all issue GL calls, so the context that owns the names
 * must be current for each of them.
 */
#include "platform/render/GpuResources.h"

#include <cstddef>

namespace tt {
namespace {
// Serves as both sweep interval and idle limit: an entry last used at frame 10 survives the sweep
// at 300 (290 frames idle) and goes at 600.
constexpr int64_t kUnusedFrames = 300;  // about five seconds at 60 frames per second
}  // namespace

GpuResources::~GpuResources() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
}

const GpuResources::MeshBuffers& GpuResources::Mesh(const tt::Mesh& mesh) {
    // A new entry starts at version 0 while a source starts at 1, so the first lookup uploads. The
    // returned reference survives later insertions, but not the sweep that erases its entry.
    MeshBuffers& m = meshes_[mesh.id.value()];
    m.lastUsed = frame_;
    if (m.version == mesh.version) return m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the vertex buffer is bound again here.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    m.version = mesh.version;
    return m;
}

GLuint GpuResources::Texture(const Image& image) {
    TextureEntry& t = textures_[image.id.value()];
    t.lastUsed = frame_;
    if (t.version == image.version && t.name) return t.name;
    if (!t.name) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // May run the image's maker, so it has to come before the size check below.
    const std::vector<uint8_t>& pixels = image.Pixels();
    const bool valid = image.width > 0 && image.height > 0 &&
                       pixels.size() >= static_cast<size_t>(image.width) * image.height * 4;
    static const uint8_t kMagenta[4] = {255, 0, 255, 255};  // a broken image shows, it does not crash
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, valid ? image.width : 1, valid ? image.height : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, valid ? pixels.data() : kMagenta);
    glGenerateMipmap(GL_TEXTURE_2D);
    t.version = image.version;
    return t.name;
}

void GpuResources::BeginFrame(int64_t frame) {
    frame_ = frame;
    if (frame % kUnusedFrames != 0) return;
    std::erase_if(meshes_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kUnusedFrames) return false;
        glDeleteVertexArrays(1, &kv.second.vao);
        glDeleteBuffers(1, &kv.second.vbo);
        glDeleteBuffers(1, &kv.second.ibo);
        return true;
    });
    std::erase_if(textures_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kUnusedFrames) return false;
        glDeleteTextures(1, &kv.second.name);
        return true;
    });
}

}  // namespace tt
