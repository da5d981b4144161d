// GltfModel: an asset kind: a glTF 2.0 binary (.glb under assets/models/, made by the Blender
// scripts of tools/models/) read with tinygltf into what the engine draws: its node hierarchy by
// name, each mesh as a Mesh with one submesh per primitive, its materials (base colour and base
// colour texture) and its skins (joint names and per-vertex joints and weights).
// glTF is right-handed (+x left of a model facing +z) and the engine left-handed (+x right), so
// positions and normals are mirrored in x and triangle winding is turned on reading.
//   AssetRef<GltfModel> m = Assets::Load<GltfModel>("models/mermaid.glb");
//   const GltfModel::Part* body = m.asset->Find("TailBody");
// Depends on: Mesh, Material, Texture, Assets, tinygltf, glm.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/content/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tt {

struct GltfModel {
    // A node of the file's hierarchy, with its mesh (if any) in the node's own space.
    struct Part {
        std::string name;                              // the node's name in the file
        int parent = -1;                               // index of the parent part, -1 at the top
        glm::mat4 toModel{1.0f};                       // the node's space to the model's, at rest
        std::shared_ptr<const Mesh> mesh;              // empty for a node without a mesh
        std::vector<std::shared_ptr<const Material>> materials;  // one per submesh
        // Skinning, for a node whose mesh has a skin: the joints by name and, per vertex, four
        // joint indices into `joints` with their weights (summing to 1).
        std::vector<std::string> joints;
        std::vector<std::array<uint16_t, 4>> vertexJoints;
        std::vector<glm::vec4> vertexWeights;
        bool skinned() const { return !joints.empty(); }
    };

    std::string path;         // the asset path it was read from
    std::vector<Part> parts;  // every node, parents before their children

    // The first part named `name`, or nullptr.
    const Part* Find(std::string_view name) const;
    // The names of all parts, for error messages.
    std::string PartNames() const;
};

// The asset loader; throws ContentError naming the file and what is wrong with it.
std::shared_ptr<const GltfModel> LoadGltfModel(const std::string& path);

}  // namespace tt
