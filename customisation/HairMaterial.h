// HairMaterial: one row of the hair colour catalogue (CharacterManager::hairsMaterial), sold in
// the shop. The row at position k carries ID k.
// Depends on: content (Reflect, Assets), render/Material, ui/Sprite, progress/Pearls (the bound on prices).
#pragma once
#include "platform/content/Assets.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"
#include "progress/Pearls.h"

namespace tt {

struct HairMaterial {
    int ID = 0;                   // its position in the catalogue; the shop compares selections with it
    AssetRef<Material> material;  // put on the model's hair (CharacterModel::Hair)
    AssetRef<Sprite> thumb;       // picture on the shop's hair buttons
    int price = 0;                // pearls the shop asks for it

    static void Reflect(Fields<HairMaterial>& f) {
        f.Field("ID", &HairMaterial::ID)
            .Field("material", &HairMaterial::material)
            .Field("thumb", &HairMaterial::thumb)
            .Field("price", &HairMaterial::price, Between(0, kMaxAuthoredPearls));
    }
};

}  // namespace tt
