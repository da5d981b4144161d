// GpuResources: the GL copies of meshes and images, made on first use, refreshed when the
// source's `version` changes, and deleted once unused for a while (their sources may be gone;
// entries are keyed by the sources' unique ids, never by address).
// Depends on: GLES3, Mesh, Image.
#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

#include "platform/render/Image.h"
#include "platform/render/Mesh.h"

namespace tt {

class GpuResources {
public:
    struct MeshBuffers {
        GLuint vao = 0;          // vertex attributes 0-2 bound to `vbo`, indices to `ibo`
        GLuint vbo = 0;          // the vertices
        GLuint ibo = 0;          // the triangle indices
        uint64_t version = 0;    // the mesh version uploaded
        int64_t lastUsed = 0;    // frame of the last use
    };

    GpuResources() = default;
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;
    ~GpuResources();

    // The buffers of `mesh`, uploaded now if new or changed.
    const MeshBuffers& Mesh(const tt::Mesh& mesh);
    // The GL texture of `image` (with mipmaps), uploaded now if new or changed.
    GLuint Texture(const Image& image);
    // Starts a frame; every few seconds deletes what has not been used for a while.
    void BeginFrame(int64_t frame);
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    struct TextureEntry {
        GLuint name = 0;        // the GL texture
        uint64_t version = 0;   // the image version uploaded
        int64_t lastUsed = 0;   // frame of the last use
    };
    std::unordered_map<uint64_t, MeshBuffers> meshes_;     // by Mesh::id
    std::unordered_map<uint64_t, TextureEntry> textures_;  // by Image::id
    int64_t frame_ = 0;                                    // the current frame
};

}  // namespace tt
