// glTF models: a small binary written by the test (a triangle skinned to two bones) read into the
// engine's space, broken files reported with the file, parts named by content, and a skinned part
// following its bones in a running scene.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/GltfMesh.h"
#include "platform/render/GltfModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RegisterRender.h"
#include "tests/support/TestScene.h"

namespace tt {
namespace {

// A glTF binary: the JSON chunk and the binary chunk, each padded to four bytes.
std::string Glb(const nlohmann::json& gltf, const std::vector<uint8_t>& bin) {
    // Trailing spaces leave the JSON text valid, which is why this chunk is padded with them and
    // the binary one with zeros.
    std::string json = gltf.dump();
    while (json.size() % 4) json += ' ';
    // Padding works on a copy, so the caller's bytes keep their length. The fixture's 138 bytes
    // become 140.
    std::vector<uint8_t> data = bin;
    while (data.size() % 4) data.push_back(0);
    // Appends the four bytes as they lie in memory. glTF is little-endian, so this counts on a
    // little-endian host.
    auto u32 = [](std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    std::string out;
    u32(out, 0x46546C67);  // "glTF"
    u32(out, 2);
    // The total covers the 12-byte header, two 8-byte chunk headers and both padded payloads, so
    // the padding has to be done before this line. With the fixture's binary it is the JSON size
    // plus 168.
    u32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + data.size()));
    u32(out, static_cast<uint32_t>(json.size()));
    u32(out, 0x4E4F534A);  // "JSON"
    out += json;
    // This is the padded length, 140 for the fixture, while the JSON gives its buffer as 138
    // bytes. The format allows up to three bytes of such slack.
    u32(out, static_cast<uint32_t>(data.size()));
    u32(out, 0x004E4942);  // "BIN"
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
}

// Callers name T explicitly because it sets the width of each value: left to be deduced from
// whole-number literals it would be int, and joints and indices would take four bytes apiece.
template <class T> void Put(std::vector<uint8_t>& bin, std::initializer_list<T> values) {
    for (T v : values) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bin.insert(bin.end(), p, p + sizeof(T));
    }
}

// One red triangle in glTF's right-handed space: p0 (1,0,0) on BoneA, p1 (0,0,1) on BoneB, p2
// (0,1,0) half on each (weights written as 2 and 2, to be normalised). BoneB stands 1 along +z.
struct Fixture {
    // The JSON tree and the raw bytes stay separate and open, so a test can spoil either one
    // before Glb packs them.
    nlohmann::json gltf;
    std::vector<uint8_t> bin;
    // The order of the Put calls fixes the offsets, and the bufferViews below repeat them: 36 + 36
    // = 72, + 12 = 84, + 48 = 132, + 6 = 138. Changing the count or type of one block means
    // correcting the later offsets and the buffer's byteLength as well.
    Fixture() {
        Put<float>(bin, {1, 0, 0, 0, 0, 1, 0, 1, 0});         // positions, offset 0
        Put<float>(bin, {1, 0, 0, 1, 0, 0, 1, 0, 0});         // normals, offset 36
        Put<uint8_t>(bin, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});  // joints, offset 72
        Put<float>(bin, {1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0});  // weights, offset 84
        Put<uint16_t>(bin, {0, 1, 2});                         // indices, offset 132
        // The skin lists nodes 2 and 3, so joint number 0 in the vertex data means BoneA and 1
        // means BoneB. They are positions in the skin's list, not node numbers.
        gltf = nlohmann::json::parse(R"({
          "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
          "nodes": [{"name": "Root", "children": [1, 2]}, {"name": "Tri", "mesh": 0, "skin": 0},
                    {"name": "BoneA", "children": [3]}, {"name": "BoneB", "translation": [0, 0, 1]}],
          "skins": [{"joints": [2, 3]}],
          "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
          "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "JOINTS_0": 2, "WEIGHTS_0": 3},
                                                     "indices": 4, "material": 0}]}],
          "buffers": [{"byteLength": 138}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                          {"buffer": 0, "byteOffset": 72, "byteLength": 12}, {"buffer": 0, "byteOffset": 84, "byteLength": 48},
                          {"buffer": 0, "byteOffset": 132, "byteLength": 6}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 1]},
                        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                        {"bufferView": 2, "componentType": 5121, "count": 3, "type": "VEC4"},
                        {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
                        {"bufferView": 4, "componentType": 5123, "count": 3, "type": "SCALAR"}] })");
    }
};

class GltfModelTest : public test::SceneTest {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("tt-gltf-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id and test name may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "models");
        Assets::SetRoot(root);
        // The tests reuse relative names such as models/tri.glb under different roots, so nothing
        // cached under those names may carry over from one test to the next.
        Assets::ClearCache();
    }
    void TearDown() override {
        Assets::ClearCache();
        std::filesystem::remove_all(root);
    }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before it is loaded. Binary mode keeps bytes that look like line ends unchanged.
    // Only the root and its models folder exist to write into.
    void Write(const std::string& file, const std::string& bytes) { std::ofstream(root / file, std::ios::binary) << bytes; }
    // Only a ContentError is turned into text. Another kind of exception passes through and fails
    // the test.
    std::string ErrorOf(const std::string& file) {
        try {
            LoadGltfModel(file);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root;
};

TEST_F(GltfModelTest, ReadsNodesMeshesMaterialsAndSkinsIntoTheEnginesSpace) {
    Fixture f;
    Write("models/tri.glb", Glb(f.gltf, f.bin));
    auto model = LoadGltfModel("models/tri.glb");
    // One part for each node, in node order, with or without a mesh.
    ASSERT_EQ(model->parts.size(), 4u);
    const GltfModel::Part* tri = model->Find("Tri");
    ASSERT_TRUE(tri && tri->mesh);
    // Find returns a pointer into parts, so subtracting the start gives the part's index, 3 for
    // BoneB. Its parent is also an index: 2 is BoneA.
    EXPECT_EQ(model->parts[model->Find("BoneB") - model->parts.data()].parent, 2);
    const Mesh& mesh = *tri->mesh;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // glTF's +x is the engine's -x: positions and normals are mirrored, and so the winding turns.
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh.vertices[0].normal, glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
    ASSERT_EQ(mesh.submeshes.size(), 1u);
    ASSERT_EQ(tri->materials.size(), 1u);
    EXPECT_FLOAT_EQ(tri->materials[0]->color.r, 1.0f);
    EXPECT_FLOAT_EQ(tri->materials[0]->color.g, 0.0f);
    // Joints are kept as names, because a scene binds its own objects to them by name.
    EXPECT_EQ(tri->joints, (std::vector<std::string>{"BoneA", "BoneB"}));
    // The file holds 2 and 2, and 2 / (2 + 2) is 0.5 for each bone.
    EXPECT_EQ(tri->vertexWeights[2], glm::vec4(0.5f, 0.5f, 0, 0)) << "weights are normalised";
    // The number points into tri->joints, where 1 is "BoneB", although that bone is node 3.
    EXPECT_EQ(tri->vertexJoints[1][0], 1);
}

TEST_F(GltfModelTest, BrokenFilesAreContentErrorsNamingTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> spoil;
        const char* reason;
    };
    // How the spoiled values break the file: 40 positions of 12 bytes need 480 where the view has
    // 36; byte 72 + 4 is the first joint of the second vertex, and 7 exceeds a skin of two; byte
    // 132 is the low byte of the first index, and 9 exceeds three vertices. A null spoil writes
    // plain text instead of a packed fixture.
    const std::vector<Case> cases = {
        {"not a glb", nullptr, "not a readable glTF binary"},
        {"accessor past its buffer", [](Fixture& f) { f.gltf["accessors"][0]["count"] = 40; }, ""},
        {"joint past the skin", [](Fixture& f) { f.bin[72 + 4] = 7; }, "names a joint its skin lacks"},
        {"skinned without joints", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["attributes"].erase("JOINTS_0"); },
         "without joints"},
        {"index out of range", [](Fixture& f) { f.bin[132] = 9; }, "index out of range"},
        {"points, not triangles", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["mode"] = 0; }, "not triangles"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so one case's damage does not reach the next.
        Fixture f;
        if (c.spoil) c.spoil(f);
        Write("models/bad.glb", c.spoil ? Glb(f.gltf, f.bin) : std::string("just some text"));
        // Each case overwrites the same file, so the test also relies on a failed load not being
        // remembered under that name.
        const std::string error = ErrorOf("models/bad.glb");
        EXPECT_NE(error.find("models/bad.glb"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(GltfModelTest, ContentNamesAPartByFileAndNode) {
    Fixture f;
    Write("models/tri.glb", Glb(f.gltf, f.bin));
    // Reads a reference the way a content file would. The context supplies only a file name for
    // errors, and finds no scene objects, as a part reference needs none.
    auto read = [](const char* text) {
        struct Ctx final : LoadContext {
            std::string name = "templates/thing.json";
            const std::string& file() const override { return name; }
            GameObject* ResolveObject(std::string_view) override { return nullptr; }
        } ctx;
        GltfPartRef ref;
        Codec<GltfPartRef>::Read(Json(text), ref, ctx);
        return ref;
    };
    EXPECT_EQ(read("models/tri.glb#Tri").part->name, "Tri");
    auto failure = [&](const char* text) {
        try {
            read(text);
        } catch (const ContentError& e) {
            // The error names the file that holds the reference, not the model it points to, and
            // that is so even when the model itself cannot be loaded.
            EXPECT_EQ(e.file(), "templates/thing.json");
            return e.reason();
        }
        // Text that contains none of the fragments searched for below, so a reference that reads
        // without error fails its check.
        return std::string("no error");
    };
    EXPECT_NE(failure("models/tri.glb#Fin").find("has no part \"Fin\" (it has: Root, Tri, BoneA, BoneB)"), std::string::npos);
    EXPECT_NE(failure("models/tri.glb").find("expected a model part"), std::string::npos);
    EXPECT_NE(failure("models/none.glb#Tri").find("could not be loaded"), std::string::npos);
    // BoneA is a part and Find would return it, but a reference must lead to something that can be
    // drawn, so this fails differently from an unknown name.
    EXPECT_NE(failure("models/tri.glb#BoneA").find("has no mesh"), std::string::npos);
}

TEST_F(GltfModelTest, ASkinnedPartFollowsTheBonesItIsBoundToByName) {
    Fixture f;
    Write("models/tri.glb", Glb(f.gltf, f.bin));
    // "Model" carries the mesh and is also the skeleton under which the bones are looked up. The
    // file's Root and Tri nodes have no objects here; the bones match by name alone. BoneB stands
    // at (0, 0, 1) as in the file, so the mesh starts undeformed.
    Write("scene.json", R"({ "objects": [ { "name": "Model", "position": [5, 0, 0], "components": [
        { "type": "MeshRenderer" }, { "type": "GltfMesh", "model": "models/tri.glb#Tri", "skeleton": "Model" } ],
      "children": [ { "name": "BoneA", "children": [ { "name": "BoneB", "position": [0, 0, 1] } ] } ] } ] })");
    PopulateScene(scene(), "scene.json");
    // The mesh is drawn in the model's own space, wherever the model stands.
    GameObject* model = scene().Find("Model");
    Frames(1);
    // Read as the renderer reads it: the mesh follows the pose when asked for.
    MeshRenderer* renderer = model->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh().vertices[1].position, glm::vec3(0, 0, 1)) << "the authored pose is the modelled one";
    EXPECT_EQ(renderer->sharedMaterial(0)->color.r, 1.0f) << "the file's material fills the empty slot";
    GameObject* boneB = model->Find("BoneA/BoneB");
    boneB->SetLocalPosition({0, 2, 1});
    Frames(1);
    const Mesh& mesh = renderer->mesh();
    EXPECT_EQ(mesh.vertices[1].position, glm::vec3(0, 2, 1)) << "all on BoneB";
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-1, 0, 0)) << "all on BoneA, which stayed";
    // BoneB has risen by 2. BoneA leaves the vertex at (0, 1, 0) and BoneB carries it to (0, 3,
    // 0), so equal weights give (0, 2, 0).
    EXPECT_EQ(mesh.vertices[2].position, glm::vec3(0, 2, 0)) << "half on each";
    model->Find("BoneA")->SetLocalScale({2, 2, 2});  // a bone that grows takes its share of the mesh along
    Frames(1);
    boneB->SetLocalPosition({0, 5, 1});  // after the frame's updates: shown from the next frame on
    EXPECT_EQ(renderer->mesh().vertices[0].position, glm::vec3(-2, 0, 0));
    // BoneA's scale doubles its child's offset as well: 2 * (0, 2, 1) = (0, 4, 2). The move to (0,
    // 5, 1) made just above must not show yet; after the next frame it gives 2 * (0, 5, 1) = (0,
    // 10, 2).
    EXPECT_EQ(renderer->mesh().vertices[1].position, glm::vec3(0, 4, 2)) << "the pose the frame ended with";
    Frames(1);
    EXPECT_EQ(renderer->mesh().vertices[1].position, glm::vec3(0, 10, 2));
}

// The game textures every model through its own materials (the tail's scales, the rock's grain),
// so each mesh of a shipped model must keep its texture coordinates; a packer that drops the
// ones no glTF texture uses leaves the whole mesh one flat colour.
TEST(ShippedModels, EveryMeshCarriesTextureCoordinates) {
    // Uses the real assets in the source tree instead of a temporary folder, so this test needs no
    // fixture.
    const std::filesystem::path root = std::filesystem::path(TT_SOURCE_DIR) / "assets";
    Assets::SetRoot(root);
    int meshes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "models")) {
        if (entry.path().extension() != ".glb") continue;
        const std::string path = "models/" + entry.path().filename().string();
        std::shared_ptr<const GltfModel> model = LoadGltfModel(path);
        for (const GltfModel::Part& part : model->parts) {
            if (!part.mesh) continue;
            ++meshes;
            // The bounds start inside out, so the first vertex sets both. If all vertices share
            // one coordinate, lo and hi end up equal and the check fails; a spread along one axis
            // is enough to pass. A mesh with no vertices keeps lo above hi and fails too.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const Vertex& v : part.mesh->vertices) {
                lo = glm::min(lo, v.uv);
                hi = glm::max(hi, v.uv);
            }
            EXPECT_TRUE(hi.x > lo.x || hi.y > lo.y) << path << "#" << part.name << " has no texture coordinates";
        }
    }
    // Without this count, a folder holding no models would pass with nothing checked.
    EXPECT_GT(meshes, 0) << "no model found under " << (root / "models");
}

}  // namespace
}  // namespace tt
