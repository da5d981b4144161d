/*
 * Resolves what a renderer draws: a custom mesh or a primitive built on demand, and a material per
 * slot. Slots hold shared materials until material() is called, which swaps in a private clone and
 * marks the slot in ownCopy_. The shape is compared with the last built one at each mesh() call,
 * so its fields can be written directly without notifying anything.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"

namespace tt {

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    f.Field("primitive", &MeshRenderer::primitive)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("topRadius", &MeshRenderer::topRadius)
        .Field("height", &MeshRenderer::height)
        .Field("tubeRadius", &MeshRenderer::tubeRadius)
        .Field("cornerRadius", &MeshRenderer::cornerRadius)
        .Field("segments", &MeshRenderer::segments)
        .Field("materials", &MeshRenderer::materials_)
        .Field("updateWhenOffscreen", &MeshRenderer::updateWhenOffscreen)
        .Field("skinned", &MeshRenderer::skinned)
        .Field("useMaterialOf", &MeshRenderer::useMaterialOf)
        .Field("useMaterialSlot", &MeshRenderer::useMaterialSlot);
}

void MeshRenderer::OnEnable() { RenderWorld::Add(scene().Service<RenderWorld>().renderers, this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().renderers, this); }

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    // The new materials count as shared, so the next material() call on a slot clones again.
    ownCopy_.assign(materials_.size(), false);
}

MaterialPtr MeshRenderer::sharedMaterial(size_t slot) const { return slot < materials_.size() ? materials_[slot] : nullptr; }

void MeshRenderer::SetSharedMaterial(size_t slot, MaterialPtr material) {
    if (slot >= materials_.size()) materials_.resize(slot + 1);
    // Content fills materials_ directly through Reflect, leaving ownCopy_ behind, so the two are
    // brought to equal length before indexing.
    ownCopy_.resize(materials_.size(), false);
    materials_[slot] = std::move(material);
    ownCopy_[slot] = false;
}

void MeshRenderer::SetSharedMaterial(size_t slot, const AssetRef<Material>& asset) {
    SetSharedMaterial(slot, Material::Shared(asset));
}

MaterialPtr MeshRenderer::material(size_t slot) {
    if (slot >= materials_.size()) materials_.resize(slot + 1);
    ownCopy_.resize(materials_.size(), false);
    if (!ownCopy_[slot]) {
        // Cloned once per slot: later calls return the same private copy, and other users of the
        // shared material see no change. An empty slot gets a default material.
        materials_[slot] = materials_[slot] ? materials_[slot]->Clone() : std::make_shared<Material>();
        ownCopy_[slot] = true;
    }
    return materials_[slot];
}

const Material* MeshRenderer::DrawnMaterial(size_t slot) const {
    // Follows one link only, since sharedMaterial ignores the source's own useMaterialOf; two
    // renderers that name each other therefore cannot loop. A negative slot counts as 0.
    if (const MeshRenderer* source = useMaterialOf.Get(); source && source != this)
        return source->sharedMaterial(static_cast<size_t>(std::max(useMaterialSlot, 0))).get();
    return slot < materials_.size() ? materials_[slot].get() : nullptr;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh, std::function<void()> refresh) {
    custom_ = std::move(mesh);
    // Without a custom mesh the callback is dropped, and mesh() goes back to the primitive.
    refresh_ = custom_ ? std::move(refresh) : nullptr;
}

PrimitiveShape MeshRenderer::shape() const {
    return {primitive, size, radius, topRadius, height, tubeRadius, cornerRadius, segments};
}

const Mesh& MeshRenderer::mesh() {
    if (custom_) {
        // Runs at every call, before the mesh is handed out, so the caller gets the refreshed
        // vertices.
        if (refresh_) refresh_();
        return *custom_;
    }
    PrimitiveShape wanted = shape();
    if (!built_ || !(wanted == builtShape_)) {
        built_ = PrimitiveMesh(wanted);
        builtShape_ = wanted;
    }
    return *built_;
}

}  // namespace tt
