// MeshRenderer: draws a primitive (or a mesh given by code) on its object with a list of
// materials, one per submesh. Models are hierarchies of objects each with a MeshRenderer; the
// segments of a tail follow their bones because they are children of them.
//   renderer->SetSharedMaterial(0, stageMaterial);   // the same live material as others
//   renderer->material(0)->color = tint;             // its own copy, made on first access
// `skinned` marks the renderers that make up a deforming body (tail segments), so game code can
// find them all under a model; `updateWhenOffscreen` keeps them drawn and updated when their
// bounds leave the view. A renderer may take its material from a slot of another renderer
// (`useMaterialOf`), so one material list drives a whole composed body.
// Depends on: Component, Primitives, Material, RenderWorld.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"

namespace tt {

class MeshRenderer : public Component {
public:
    // The primitive, with the dimensions of PrimitiveShape; changes take effect on the next draw.
    PrimitiveKind primitive = PrimitiveKind::Box;
    glm::vec3 size{1.0f};          // Box, RoundedBox, Plane
    float radius = 0.5f;           // Sphere, Capsule, Cylinder, Cone, Torus
    float topRadius = -1.0f;       // Cylinder top; below 0 = radius
    float height = 1.0f;           // Capsule, Cylinder, Cone
    float tubeRadius = 0.15f;      // Torus
    float cornerRadius = 0.1f;     // RoundedBox
    int segments = 16;             // tessellation of round bodies
    bool updateWhenOffscreen = false;       // never culled by the view, so it keeps up while unseen
    bool skinned = false;                   // part of a deforming body (tail segments)
    Handle<MeshRenderer> useMaterialOf;     // draws with a slot of that renderer's list instead of its own
    int useMaterialSlot = 0;                // which slot of it

    // --- materials ---
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // Slot i of the list (empty when the list is shorter).
    MaterialPtr sharedMaterial(size_t slot = 0) const;
    // Puts a live material in slot i (growing the list), shared with whoever else holds it.
    void SetSharedMaterial(size_t slot, MaterialPtr material);
    void SetSharedMaterial(size_t slot, const AssetRef<Material>& asset);
    // This renderer's own copy of slot i, made from the shared one on first access (a default
    // material when the slot is empty); later calls return the same copy.
    MaterialPtr material(size_t slot = 0);
    // The material slot i is drawn with, after `useMaterialOf`.
    const Material* DrawnMaterial(size_t slot) const;

    // --- mesh ---
    // A mesh made by code (cloth, generated shapes); it replaces the primitive. Null returns to it.
    // `refresh`, when given, brings that mesh up to date each time it is asked for (a skinned part
    // deforms it only when something draws or reads it, not every frame of a headless run).
    void SetMesh(std::shared_ptr<const Mesh> mesh, std::function<void()> refresh = {});
    // The mesh to draw: the code's mesh, or the primitive built from the fields above.
    const Mesh& mesh();
    PrimitiveShape shape() const;

    static void Reflect(Fields<MeshRenderer>& f);
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<MaterialPtr> materials_;    // the slots, as authored ("materials") or assigned
    std::vector<bool> ownCopy_;             // slot i holds this renderer's private copy
    std::shared_ptr<const Mesh> custom_;    // mesh given by code; overrides the primitive
    std::function<void()> refresh_;         // brings custom_ up to date before it is read; may be empty
    std::shared_ptr<const Mesh> built_;     // the primitive mesh for `builtShape_`
    PrimitiveShape builtShape_;             // the shape `built_` was made for
};

}  // namespace tt
