// GltfMesh: draws one part of a glTF model (GltfModel) through the MeshRenderer on its object.
// Content names the part by file and node, "models/mermaid.glb#TailBody"; a name the file lacks
// is a content error that lists the parts it has. The renderer's authored materials dress the
// part slot by slot (so catalogues keep changing a model's look); slots it leaves empty take the
// file's own materials.
// A skinned part binds its skin's joints by name to the objects under `skeleton` (the template's
// own bones, which animation clips and the tail chain move), taking their authored pose as the
// pose the mesh was modelled in; every frame after all updates it takes their pose, and the mesh
// is deformed to follow it when next drawn or read, so a tail of many bones bends, stretches and
// thickens as one surface.
//   { "type": "MeshRenderer", "materials": ["materials/mermaid/skin.json"] },
//   { "type": "GltfMesh", "model": "models/mermaid.glb#SkinBody", "skeleton": "MermaidModel" }
// Depends on: core, content, GltfModel, MeshRenderer.
#pragma once
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/GltfModel.h"

namespace tt {

class MeshRenderer;

// A part of a model file: "models/NAME.glb#NODE". Reading it loads the file and finds the node.
struct GltfPartRef {
    AssetRef<GltfModel> model;            // the file
    const GltfModel::Part* part = nullptr; // its node, kept alive by `model`
    std::string node;                      // the node's name
};
template <> struct Codec<GltfPartRef> {
    static void Read(const Json& j, GltfPartRef& out, LoadContext& ctx);
    static OrderedJson Write(const GltfPartRef& r) { return r.model ? OrderedJson(r.model.path + "#" + r.node) : OrderedJson(); }
    static std::string Expected() { return "a model part, \"models/NAME.glb#NODE\""; }
};

class GltfMesh : public Component {
public:
    GltfPartRef model;              // the part drawn
    Handle<GameObject> skeleton;    // where a skinned part finds its joints by name; empty: this object

    static void Reflect(Fields<GltfMesh>& f) {
        f.Field("model", &GltfMesh::model).Field("skeleton", &GltfMesh::skeleton);
    }
    void Awake() override;
    void LateUpdate() override;

private:
    void Bind(MeshRenderer& renderer);
    // Brings the skinned mesh to the pose last taken, when it is not there yet.
    void Deform();
    std::shared_ptr<Mesh> skinnedMesh_;       // this object's deformed copy, for a skinned part
    std::vector<Handle<GameObject>> joints_;  // the bones, by the skin's joint order
    std::vector<glm::mat4> restInverse_;      // each bone's authored pose in this object's space, inverted
    // A bone as the last frame's updates left it.
    struct TakenBone {
        glm::mat4 world{0.0f};  // its world matrix (none is all zeros, so the first look differs)
        bool live = false;      // the bone still exists (a gone one counts as not moving the mesh)
    };
    glm::mat4 toSelf_{0.0f};                  // this object's world-to-local matrix when the pose was taken
    std::vector<TakenBone> bones_;            // the bones then, by the skin's joint order
    std::vector<glm::mat4> shown_;            // the joint matrices the mesh was last deformed with
    bool deformed_ = true;                    // the mesh shows the pose taken (nothing before the first)
};

}  // namespace tt
