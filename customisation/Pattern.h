// Pattern: one row of the tail pattern catalogue (CharacterManager::tailPatterns): the materials
// of the mermaid's top, tail and fin, the look of the tail pickups that carry it, and its
// picture for the shop and the prize screens. The row at position k carries ID k.
// Depends on: content (Reflect, Assets), render/Material, ui/Sprite, progress/Pearls (the bound on prices).
#pragma once
#include "platform/content/Assets.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"
#include "progress/Pearls.h"

namespace tt {

struct Pattern {
    int ID = 0;                         // its position in the catalogue; the shop compares selections with it
    AssetRef<Material> topMaterial;     // the top worn on her upper body (CharacterModel::Bra)
    AssetRef<Material> bottomMaterial;  // the tail (CharacterModel::Tail)
    AssetRef<Material> finMaterial;     // the tail fin (CharacterModel::Fin)
    AssetRef<Material> pickupMaterial;  // tail pickups that carry this pattern; none keeps the pickup's own
    AssetRef<Sprite> thumb;             // picture on the shop's buttons and the prize screens
    int price = 0;                      // pearls; patterns are won, not sold, so nothing reads it

    static void Reflect(Fields<Pattern>& f) {
        f.Field("ID", &Pattern::ID)
            .Field("topMaterial", &Pattern::topMaterial)
            .Field("bottomMaterial", &Pattern::bottomMaterial)
            .Field("finMaterial", &Pattern::finMaterial)
            .Field("pickupMaterial", &Pattern::pickupMaterial)
            .Field("thumb", &Pattern::thumb)
            .Field("price", &Pattern::price, Between(0, kMaxAuthoredPearls));
    }
};

}  // namespace tt
