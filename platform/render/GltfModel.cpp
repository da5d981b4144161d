// tinygltf is compiled here; stb_image comes from Debian's libstb (linked by this library), so
// only the header is included, and nothing is ever written back.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "platform/render/GltfModel.h"

#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/ContentError.h"

namespace tt {
namespace {

// glTF's right-handed space to the engine's left-handed one: x is mirrored.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

// Turns one parsed glTF file into parts, meshes, materials and textures. Walk drives it, calling
// ReadMesh for nodes with a mesh, which in turn calls MaterialOf and TextureOf. The parsed model
// is held by reference and must outlive the reader; the results copy what they need and do not
// point back into it.
class Reader {
public:
    Reader(const tinygltf::Model& model, std::string file) : model_(model), file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file_, "", reason); }

    // Component c of element i of an accessor as a float (normalised integers map to 0..1).
    struct View {
        // Borrowed from the parsed model's buffer, so a View is valid only while that model lives.
        const uint8_t* data = nullptr;
        size_t stride = 0;
        size_t count = 0;
        int components = 0;
        int type = 0;
        bool normalized = false;
        // Component c of element i, read byte-wise so a file's odd alignment is never a fault.
        template <class T> T Raw(size_t i, int c) const {
            T v;
            // With three floats per element and a stride of 12, component 1 of element 2 is read
            // at byte 2 * 12 + 4 = 28.
            std::memcpy(&v, data + i * stride + sizeof(T) * static_cast<size_t>(c), sizeof(T));
            return v;
        }
        float Get(size_t i, int c) const {
            switch (type) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: return Raw<float>(i, c);
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Scale(Raw<uint8_t>(i, c), 255.0f);
                case TINYGLTF_COMPONENT_TYPE_BYTE: return Scale(Raw<int8_t>(i, c), 127.0f);
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Scale(Raw<uint16_t>(i, c), 65535.0f);
                case TINYGLTF_COMPONENT_TYPE_SHORT: return Scale(Raw<int16_t>(i, c), 32767.0f);
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(Raw<uint32_t>(i, c));
            }
            return 0.0f;
        }
        uint32_t Index(size_t i) const { return Int(i, 0); }
        // Reads the stored integer unscaled, as indices and joint numbers need, even if the
        // accessor is marked normalised. Types other than the three unsigned ones give 0.
        uint32_t Int(size_t i, int c) const {
            switch (type) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Raw<uint8_t>(i, c);
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Raw<uint16_t>(i, c);
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Raw<uint32_t>(i, c);
            }
            return 0;
        }
        // The lower clamp matters for signed types: a byte of -128 gives -128 / 127, just below
        // -1, and is held at -1.
        float Scale(float v, float max) const { return normalized ? std::max(v / max, -1.0f) : v; }
    };

    // Resolves an accessor to a typed window on its buffer and checks that the elements fit there,
    // since View's own reads have no bounds checks. Pass 0 as wantedComponents to accept any
    // element type.
    View Accessor(int index, int wantedComponents) const {
        if (index < 0 || index >= static_cast<int>(model_.accessors.size())) Fail("an accessor index is out of range");
        const tinygltf::Accessor& a = model_.accessors[index];
        if (a.bufferView < 0 || a.sparse.isSparse) Fail("sparse or view-less accessors are not read");
        const tinygltf::BufferView& bv = model_.bufferViews[a.bufferView];
        const tinygltf::Buffer& buffer = model_.buffers[bv.buffer];
        View v;
        v.components = tinygltf::GetNumComponentsInType(a.type);
        if (wantedComponents && v.components != wantedComponents) Fail("an accessor has the wrong element type");
        v.type = a.componentType;
        v.normalized = a.normalized;
        v.count = a.count;
        int size = tinygltf::GetComponentSizeInBytes(a.componentType);
        // A byteStride of 0 means tightly packed elements: three floats give 3 * 4 = 12 bytes.
        v.stride = bv.byteStride ? bv.byteStride : static_cast<size_t>(size * v.components);
        size_t start = bv.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride, as interleaved data may
        // end right after it. Ten 12-byte elements at stride 32 need 32 * 9 + 12 = 300 bytes. A
        // count of 0 skips the test because count - 1 would wrap around.
        if (a.count && start + v.stride * (a.count - 1) + static_cast<size_t>(size * v.components) > buffer.data.size())
            Fail("an accessor reaches past its buffer");
        v.data = buffer.data.data() + start;
        return v;
    }

    // Builds each material once and then returns the same object, so primitives that name one
    // material share it. A negative index means the primitive names none and gives nullptr, which
    // leaves its slot empty.
    std::shared_ptr<const Material> MaterialOf(int index) {
        if (index < 0) return nullptr;
        if (materials_.empty()) materials_.resize(model_.materials.size());
        if (index >= static_cast<int>(materials_.size())) Fail("a material index is out of range");
        if (materials_[index]) return materials_[index];
        const tinygltf::Material& m = model_.materials[index];
        auto out = std::make_shared<Material>();
        out->name = file_ + "#" + m.name;
        const auto& pbr = m.pbrMetallicRoughness;
        out->color = Color{static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                           static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
        // glTF stores roughness and the engine its opposite: roughness 0.3 becomes smoothness 0.7.
        out->smoothness = 1.0f - static_cast<float>(pbr.roughnessFactor);
        out->emission = Color{static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                              static_cast<float>(m.emissiveFactor[2]), 1.0f};
        out->doubleSided = m.doubleSided;
        // Other alpha modes keep the default blend of a new Material.
        if (m.alphaMode == "BLEND") out->blend = BlendMode::Transparent;
        if (int t = pbr.baseColorTexture.index; t >= 0) out->SetTexture(Material::kMainTex, TextureOf(t));
        materials_[index] = out;
        return out;
    }

    // Follows texture to image and widens the decoded pixels to four channels. Each call makes a
    // new texture; sharing comes from MaterialOf's cache, so two materials naming one texture hold
    // separate copies.
    std::shared_ptr<const Texture> TextureOf(int index) {
        if (index >= static_cast<int>(model_.textures.size())) Fail("a texture index is out of range");
        int source = model_.textures[index].source;
        if (source < 0 || source >= static_cast<int>(model_.images.size())) Fail("a texture has no image");
        const tinygltf::Image& image = model_.images[source];
        if (image.width <= 0 || image.height <= 0 || image.bits != 8 || image.component < 1)
            Fail("image \"" + image.name + "\" is not an 8-bit picture");
        Image pixels(image.width, image.height);
        const size_t n = static_cast<size_t>(image.width) * image.height;
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                // An RGB picture keeps its three channels and gets alpha 255; a one-channel
                // picture repeats its value in red, green and blue, also with alpha 255.
                int from = c < image.component ? c : (c == 3 ? -1 : image.component - 1);
                pixels.pixels[i * 4 + c] = from < 0 ? 255 : image.image[i * image.component + from];
            }
        // The file's picture is decoded already; the texture takes it on its first use.
        auto texture = std::make_shared<Texture>();
        // The picture is owned by the callback through a shared pointer, so it outlives the parsed
        // file, and copying the callback does not copy the pixels.
        texture->source = [picture = std::make_shared<const Image>(std::move(pixels))] { return *picture; };
        return texture;
    }

    // The mesh of a node, mirrored into the engine's space.
    void ReadMesh(int meshIndex, GltfModel::Part& part) {
        // Walk has already checked the index and put the skin's joint names into the part, which
        // decides whether joints and weights are read below. All primitives go into one mesh, each
        // as its own submesh.
        const tinygltf::Mesh& source = model_.meshes[meshIndex];
        auto mesh = std::make_shared<Mesh>();
        for (const tinygltf::Primitive& p : source.primitives) {
            if (p.mode != TINYGLTF_MODE_TRIANGLES) Fail("mesh \"" + source.name + "\" has a primitive that is not triangles");
            auto position = p.attributes.find("POSITION");
            if (position == p.attributes.end()) Fail("mesh \"" + source.name + "\" has a primitive without positions");
            View pos = Accessor(position->second, 3);
            // Indices in the file count from the primitive's own first vertex. If earlier
            // primitives left 100 vertices, index 5 here becomes 105.
            const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
            auto attribute = [&](const char* name, int components) -> std::optional<View> {
                auto it = p.attributes.find(name);
                if (it == p.attributes.end()) return std::nullopt;
                View v = Accessor(it->second, components);
                // Every attribute is read with the positions' loop counter, so a shorter one would
                // be read past its end.
                if (v.count != pos.count) Fail("mesh \"" + source.name + "\": " + name + " does not match the positions");
                return v;
            };
            auto normal = attribute("NORMAL", 3);
            auto uv = attribute("TEXCOORD_0", 2);
            auto joints = attribute("JOINTS_0", 4);
            auto weights = attribute("WEIGHTS_0", 4);
            if (part.skinned() && !(joints && weights)) Fail("skinned mesh \"" + source.name + "\" has a primitive without joints");
            for (size_t i = 0; i < pos.count; ++i) {
                Vertex v;
                v.position = {-pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2)};
                // Without normals in the file each vertex gets straight up; without texture
                // coordinates, (0, 0).
                v.normal = normal ? glm::vec3(-normal->Get(i, 0), normal->Get(i, 1), normal->Get(i, 2)) : glm::vec3(0, 1, 0);
                v.uv = uv ? glm::vec2(uv->Get(i, 0), uv->Get(i, 1)) : glm::vec2(0.0f);
                mesh->vertices.push_back(v);
                if (part.skinned()) {
                    std::array<uint16_t, 4> j{};
                    glm::vec4 w(0.0f);
                    for (int c = 0; c < 4; ++c) {
                        j[c] = static_cast<uint16_t>(joints->type == TINYGLTF_COMPONENT_TYPE_FLOAT ? joints->Get(i, c)
                                                                                                  : joints->Int(i, c));
                        w[c] = weights->Get(i, c);
                    }
                    float sum = w.x + w.y + w.z + w.w;
                    // Pushed once per vertex, in step with mesh->vertices: GltfMesh::Deform uses
                    // one index for all three arrays.
                    part.vertexJoints.push_back(j);
                    // Weights are rescaled to sum to 1, or skinning would shrink or swell the
                    // mesh: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). When the sum is not
                    // positive, the first joint takes the whole vertex.
                    part.vertexWeights.push_back(sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0));
                }
            }
            if (p.indices >= 0) {
                View idx = Accessor(p.indices, 1);
                if (idx.count % 3) Fail("mesh \"" + source.name + "\" has an index count that is not a multiple of three");
                for (size_t i = 0; i + 2 < idx.count; i += 3) {
                    uint32_t a = idx.Index(i), b = idx.Index(i + 1), c = idx.Index(i + 2);
                    // Tested against this primitive's own count before base is added; afterwards a
                    // bad index could land in another primitive's vertices unnoticed.
                    if (a >= pos.count || b >= pos.count || c >= pos.count) Fail("mesh \"" + source.name + "\" has an index out of range");
                    mesh->indices.insert(mesh->indices.end(), {base + a, base + c, base + b});  // mirrored: turn the winding
                }
            } else {
                // Without indices, each three vertices in a row form a triangle, with the same
                // swapped winding. Leftovers are dropped: 7 vertices give 2 triangles.
                for (uint32_t i = 0; i + 2 < pos.count; i += 3)
                    mesh->indices.insert(mesh->indices.end(), {base + i, base + i + 2, base + i + 1});
            }
            // Closes the submesh after its indices are in. A material is pushed for every
            // primitive, even a null one, so that slot numbers keep matching submesh numbers.
            mesh->EndSubMesh();
            part.materials.push_back(MaterialOf(p.material));
        }
        mesh->RecalculateBounds();
        part.mesh = std::move(mesh);
    }

    // A node carries either a full matrix or separate translation, rotation and scale; any of the
    // three that is absent counts as identity.
    static glm::mat4 LocalMatrix(const tinygltf::Node& n) {
        glm::mat4 m(1.0f);
        if (n.matrix.size() == 16) {
            // Both glTF and glm store matrices column by column, so the values copy straight
            // across.
            for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        } else {
            glm::vec3 t(0.0f), s(1.0f);
            glm::quat r(1, 0, 0, 0);
            if (n.translation.size() == 3) t = {n.translation[0], n.translation[1], n.translation[2]};
            if (n.rotation.size() == 4)
                r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                              static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3) s = {n.scale[0], n.scale[1], n.scale[2]};
            // Read from the right: scale, then rotate, then translate.
            m = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
        }
        // Mirroring on both sides expresses the transform in the engine's space: a translation of
        // (2, 3, 4) becomes (-2, 3, 4). The mirror is its own inverse, so the inner mirrors cancel
        // when a parent's matrix is multiplied by a child's, and Walk can chain these results
        // directly.
        return kMirror * m * kMirror;
    }

    // Walks the default scene's nodes depth first, parents before children.
    void Walk(int node, int parent, const glm::mat4& parentToModel, GltfModel& out, int depth) {
        if (node < 0 || node >= static_cast<int>(model_.nodes.size())) Fail("a node index is out of range");
        // The limit also ends the recursion when a node is its own descendant.
        if (depth > 64) Fail("the node hierarchy is deeper than 64 or has a cycle");
        const tinygltf::Node& n = model_.nodes[node];
        GltfModel::Part part;
        part.name = n.name;
        part.parent = parent;
        part.toModel = parentToModel * LocalMatrix(n);
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(model_.meshes.size())) Fail("node \"" + n.name + "\" names a missing mesh");
            if (n.skin >= 0) {
                if (n.skin >= static_cast<int>(model_.skins.size())) Fail("node \"" + n.name + "\" names a missing skin");
                for (int joint : model_.skins[n.skin].joints) {
                    if (joint < 0 || joint >= static_cast<int>(model_.nodes.size())) Fail("a skin joint is out of range");
                    // Joints are kept by name, in the skin's order: vertices refer to them by
                    // position in this list, and GltfMesh looks up the scene objects by these
                    // names.
                    part.joints.push_back(model_.nodes[joint].name);
                }
            }
            ReadMesh(n.mesh, part);
            // Checked once at load because GltfMesh::Deform indexes its joint matrices with these
            // numbers directly. Joints with zero weight are checked as well.
            for (const auto& j : part.vertexJoints)
                for (uint16_t k : j)
                    if (k >= part.joints.size()) Fail("mesh of node \"" + n.name + "\" names a joint its skin lacks");
        }
        // The index this part is about to get. Adding it before its children means that a part's
        // parent index is always lower than its own.
        const int self = static_cast<int>(out.parts.size());
        // Copied before the part is moved away; the local also stays valid for the children while
        // the parts list grows.
        const glm::mat4 toModel = part.toModel;
        out.parts.push_back(std::move(part));
        for (int child : n.children) Walk(child, self, toModel, out, depth + 1);
    }

private:
    const tinygltf::Model& model_;
    std::string file_;
    std::vector<std::shared_ptr<const Material>> materials_;
};

}  // namespace

// Names need not be unique: the first match in walk order wins. The pointer leads into this
// model's parts, so the caller must keep the model alive.
const GltfModel::Part* GltfModel::Find(std::string_view name) const {
    for (const Part& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Joins the names as "a, b, c" for the message that GltfPartRef's codec gives when a node is not
// found.
std::string GltfModel::PartNames() const {
    std::string names;
    for (const Part& p : parts) names += (names.empty() ? "" : ", ") + p.name;
    return names;
}

// Reads the whole file, parses it as binary glTF and walks one scene into parts. Failures found
// here or in the Reader are thrown as ContentError with the path, and no partly filled model is
// returned.
std::shared_ptr<const GltfModel> LoadGltfModel(const std::string& path) {
    const std::string bytes = Assets::ReadText(path);
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const bool ok = loader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<unsigned int>(bytes.size()));
    if (!ok) throw ContentError(path, "", "not a readable glTF binary: " + (error.empty() ? warning : error));
    // Throws on the first entry, so a file that requires any extension at all is refused;
    // extensions that are merely used do not stop it.
    for (const std::string& extension : model.extensionsRequired)
        throw ContentError(path, "", "needs the glTF extension " + extension + ", which is not read");
    auto out = std::make_shared<GltfModel>();
    out->path = path;
    Reader reader(model, path);
    if (model.scenes.empty()) throw ContentError(path, "", "has no scene");
    // A negative defaultScene means the file names none, and the first scene is taken. Nodes
    // outside the chosen scene do not become parts.
    const tinygltf::Scene& scene = model.scenes[model.defaultScene >= 0 ? model.defaultScene : 0];
    // Root nodes get parent -1 and start from the identity, so each part's toModel is relative to
    // the model itself.
    for (int node : scene.nodes) reader.Walk(node, -1, glm::mat4(1.0f), *out, 0);
    return out;
}

}  // namespace tt
