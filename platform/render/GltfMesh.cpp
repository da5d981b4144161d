/*
 * Resolves a "file#node" reference to a model part and shows that part through the object's
 * MeshRenderer. Awake binds once: a plain part hands over the model's shared mesh, a skinned one
 * gets its own copy plus a list of bones. From then on LateUpdate records the bones' pose and
 * marks the mesh stale, and Deform, called through the renderer's callback, moves the vertices
 * when they are wanted.
 */
#include "platform/render/GltfMesh.h"

#include <glm/matrix.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

// The first object named `name` in the subtree of `root`, the root included.
GameObject* FindByName(GameObject* root, const std::string& name) {
    if (root->name == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (GameObject* found = FindByName(root->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void Codec<GltfPartRef>::Read(const Json& j, GltfPartRef& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected " + Expected());
    const std::string text = j.get<std::string>();
    const size_t hash = text.find('#');
    // Both a missing '#' and an empty node name are refused. The split is at the first '#', so
    // later ones belong to the node name.
    if (hash == std::string::npos || hash + 1 == text.size()) ctx.Fail("expected " + Expected() + ", got \"" + text + "\"");
    const std::string file = text.substr(0, hash);
    try {
        out.model = Assets::Load<GltfModel>(file);
    } catch (const std::exception& e) {
        ctx.Fail("model \"" + file + "\" could not be loaded: " + e.what());
    }
    out.node = text.substr(hash + 1);
    out.part = out.model.asset->Find(out.node);
    if (!out.part) ctx.Fail("model \"" + file + "\" has no part \"" + out.node + "\" (it has: " + out.model.asset->PartNames() + ")");
    if (!out.part->mesh) ctx.Fail("part \"" + out.node + "\" of model \"" + file + "\" has no mesh");
}

void GltfMesh::Awake() {
    if (!model.part) return;
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("GltfMesh on \"" + gameObject()->Path() + "\" needs a MeshRenderer on its object");
        return;
    }
    Bind(*renderer);
}

void GltfMesh::Bind(MeshRenderer& renderer) {
    const GltfModel::Part& part = *model.part;
    // Slots are filled with copies of the file's materials, so a change made through this renderer
    // does not reach the loaded model that others share.
    for (size_t slot = 0; slot < part.materials.size(); ++slot)
        if (!renderer.sharedMaterial(slot) && part.materials[slot])
            renderer.SetSharedMaterial(slot, std::make_shared<Material>(*part.materials[slot]));
    if (!part.skinned()) {
        renderer.SetMesh(part.mesh);
        return;
    }
    GameObject* root = skeleton ? skeleton.Get() : gameObject();
    const glm::mat4 toSelf = gameObject()->worldToLocal();
    for (const std::string& name : part.joints) {
        GameObject* bone = FindByName(root, name);
        if (!bone) {
            Log::Error("GltfMesh on \"" + gameObject()->Path() + "\": no bone \"" + name + "\" under \"" + root->Path() + "\"");
            // The entry must exist to keep joint indices aligned. Standing in for the bone, this
            // object always yields an identity matrix, so those vertices stay at rest.
            bone = gameObject();
        }
        joints_.emplace_back(bone);
        // Awake must see the bones in their authored pose: with the same pose later, the joint
        // matrix toSelf * world * restInverse is the identity.
        restInverse_.push_back(glm::inverse(toSelf * bone->localToWorld()));
    }
    skinnedMesh_ = std::make_shared<Mesh>(*part.mesh);
    // All-zero matrices equal no real pose, so the first Deform does its work.
    shown_.assign(joints_.size(), glm::mat4(0.0f));
    bones_.assign(joints_.size(), TakenBone{});
    // The callback holds a handle, not a bare pointer, and does nothing once this component is
    // gone.
    renderer.SetMesh(skinnedMesh_, [self = Handle<GltfMesh>(this)] {
        if (GltfMesh* mesh = self.Get()) mesh->Deform();
    });
}

void GltfMesh::LateUpdate() {
    if (!skinnedMesh_) return;
    // The pose is taken here, after all updates: this object's inverse and each bone's world
    // matrix, copied. The joint matrices are made from them, and the vertices follow, only once
    // something asks for the mesh (drawing it, or a reader of its vertices): a headless run never
    // pays for either.
    bool still = gameObject()->worldToLocal() == toSelf_;
    toSelf_ = gameObject()->worldToLocal();
    for (size_t j = 0; j < joints_.size(); ++j) {
        const GameObject* bone = joints_[j].Get();
        TakenBone& taken = bones_[j];
        const bool live = bone != nullptr;
        if (live && (!taken.live || bone->localToWorld() != taken.world)) {
            taken.world = bone->localToWorld();
            still = false;
        } else if (!live && taken.live) {
            // A bone's disappearance counts as a change once; afterwards taken.live is false too
            // and the pose can be still again.
            still = false;
        }
        taken.live = live;
    }
    if (still) return;  // a still pose keeps its mesh
    deformed_ = false;
}

void GltfMesh::Deform() {
    if (deformed_) return;
    deformed_ = true;
    std::vector<glm::mat4> pose(joints_.size());
    for (size_t j = 0; j < joints_.size(); ++j)
        pose[j] = bones_[j].live ? toSelf_ * bones_[j].world * restInverse_[j] : glm::mat4(1.0f);
    if (pose == shown_) return;  // the same joint matrices (the whole model moved): the same mesh
    shown_ = std::move(pose);
    const GltfModel::Part& part = *model.part;
    std::vector<glm::mat3> normals(shown_.size());
    // The inverse transpose keeps normals perpendicular to the surface when a bone is scaled
    // unevenly.
    for (size_t j = 0; j < shown_.size(); ++j) normals[j] = glm::transpose(glm::inverse(glm::mat3(shown_[j])));
    const std::vector<Vertex>& rest = part.mesh->vertices;
    for (size_t i = 0; i < rest.size(); ++i) {
        const auto& ids = part.vertexJoints[i];
        const glm::vec4& w = part.vertexWeights[i];
        glm::vec3 p(0.0f), n(0.0f);
        for (int k = 0; k < 4; ++k) {
            if (w[k] <= 0.0f) continue;
            // Each joint moves the rest position by itself and the results are averaged: weights
            // 0.75 and 0.25 put the vertex a quarter of the way from the first result to the
            // second. Starting from the rest mesh each time keeps errors from piling up.
            p += w[k] * glm::vec3(shown_[ids[k]] * glm::vec4(rest[i].position, 1.0f));
            n += w[k] * (normals[ids[k]] * rest[i].normal);
        }
        Vertex& v = skinnedMesh_->vertices[i];
        v.position = p;
        const float len = glm::length(n);
        // Opposing normals can cancel out, and the rest normal then avoids a division by almost
        // zero.
        v.normal = len > 1e-8f ? n / len : rest[i].normal;
    }
    skinnedMesh_->RecalculateBounds();
    ++skinnedMesh_->version;
}

}  // namespace tt
