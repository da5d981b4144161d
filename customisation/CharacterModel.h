// CharacterModel: sits on the mermaid's model in every scene that shows her and dresses the
// model's parts in the selected looks of CharacterManager (or in a given pattern or hair colour).
//   CharacterModel::Instance->LoadTailPattern(pickup->customPattern);  // a pickup's pattern
//   CharacterModel::Instance->LoadTailPattern();                       // the selected pattern
//
// The model's layout. Each part is a renderer of its own and each look writes slot 0 of its own
// parts only, so no choice repaints another:
//   Hair  the hair; slot 0 takes the hair colour (HairMaterial::material)
//   Body  the skin (head, torso, arms); slot 0 takes the skin (CharacterManager::skinsMaterials)
//   Bra   the top on her upper body; slot 0 takes Pattern::topMaterial
//   Tail  the tail; slot 0 takes Pattern::bottomMaterial
//   Fin   the tail fin; slot 0 takes Pattern::finMaterial
// Further renderers of a part (hair strands, arms, tail segments) draw with its slot 0 through
// MeshRenderer::useMaterialOf, so they follow every change. The model template sets the five
// fields to the parts' renderers ("Hair": "Mermaid/Model/Hair"). An operation leaves the model
// as it is when a part it writes is not set; a look without a material for a part leaves that
// part as it is.
// Depends on: render (MeshRenderer, Material), CharacterManager, Pattern, HairMaterial.
#pragma once
#include "customisation/HairMaterial.h"
#include "customisation/Pattern.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

class CharacterModel : public Component {
public:
    static inline Handle<CharacterModel> Instance;  // the model created last

    Handle<MeshRenderer> Hair;  // takes hair colours
    Handle<MeshRenderer> Body;  // takes skins
    Handle<MeshRenderer> Tail;  // takes a pattern's tail material
    Handle<MeshRenderer> Fin;   // takes a pattern's fin material
    Handle<MeshRenderer> Bra;   // takes a pattern's top material
    bool loadSkin = true;       // dress the model in the selected pattern on its first frame

    // Pattern `p` on the top, tail and fin, or the selected pattern when `p` is null; needs all
    // three parts.
    void LoadTailPattern(const Pattern* p = nullptr);
    // Hair colour `p`, or the selected one when `p` is null; logs "load hair: <ID>".
    void LoadHairMaterial(const HairMaterial* p = nullptr);
    // The selected skin.
    void LoadSkinMaterial();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<CharacterModel>& f);
};

}  // namespace tt
