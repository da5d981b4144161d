/*
 * Puts materials from a pattern, hair colour or skin on the model's renderers. Each load method
 * first checks that its parts are set, then takes the look it was given or asks CharacterManager
 * for the selected one, and passes the materials to Dress. Nothing is written to the stored
 * selection, so a look can be previewed freely.
 */
#include "customisation/CharacterModel.h"

#include <string>

#include "customisation/CharacterManager.h"
#include "platform/core/Log.h"

namespace tt {
namespace {

// Slot 0 of the part takes the material; an empty reference leaves the part as it is.
void Dress(MeshRenderer& part, const AssetRef<Material>& material) {
    if (material) part.SetSharedMaterial(0, Material::Shared(material));
}

}  // namespace

void CharacterModel::Awake() { RegisterLatest(Instance, this); }

void CharacterModel::Start() {
    // CharacterManager fills its Instance in its own Awake, so the lookup belongs here rather than
    // in this class's Awake.
    if (loadSkin) LoadTailPattern();
}

void CharacterModel::Reflect(Fields<CharacterModel>& f) {
    f.Field("Hair", &CharacterModel::Hair)
        .Field("Body", &CharacterModel::Body)
        .Field("Tail", &CharacterModel::Tail)
        .Field("Fin", &CharacterModel::Fin)
        .Field("Bra", &CharacterModel::Bra)
        .Field("loadSkin", &CharacterModel::loadSkin);
}

void CharacterModel::LoadTailPattern(const Pattern* p) {
    // Checked before the first write, so a missing part never leaves the model half dressed.
    if (!Tail || !Fin || !Bra) return;
    if (!p) {
        CharacterManager* manager = CharacterManager::Instance.Get();
        p = manager ? manager->GetCurrentTailPattern() : nullptr;
        // Reached without a manager or with an empty pattern catalogue.
        if (!p) return;
    }
    Dress(*Tail, p->bottomMaterial);
    Dress(*Fin, p->finMaterial);
    Dress(*Bra, p->topMaterial);
}

void CharacterModel::LoadHairMaterial(const HairMaterial* p) {
    if (!Hair) return;
    if (!p) {
        CharacterManager* manager = CharacterManager::Instance.Get();
        p = manager ? manager->GetCurrentHairMaterial() : nullptr;
        if (!p) return;
    }
    Log::Info("load hair: " + std::to_string(p->ID));
    Dress(*Hair, p->material);
}

void CharacterModel::LoadSkinMaterial() {
    if (!Body) return;
    CharacterManager* manager = CharacterManager::Instance.Get();
    if (!manager) return;
    Dress(*Body, manager->GetCurrentSkin());
}

}  // namespace tt
