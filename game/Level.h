// Level: one row of the authored level table (LevelManager.Levels).
// Depends on: content, progress/Pearls (the bound on rewards).
#pragma once
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "progress/Pearls.h"

namespace tt {

struct Level {
    std::string name;              // authoring name
    AssetRef<Template> prefab;     // the level's root object; its root carries a LevelPrefab
    int winReward = 100;           // base pearls paid by the win screen
    int loseReward = 10;           // pearls paid by the fail screen

    // Whether the template's root LevelPrefab is marked as a bonus level (read from the file,
    // without building the level).
    bool IsBonusLevel() const;

    static void Reflect(Fields<Level>& f) {
        f.Field("name", &Level::name).Field("prefab", &Level::prefab)
            .Field("winReward", &Level::winReward, Between(0, kMaxAuthoredPearls))
            .Field("loseReward", &Level::loseReward, Between(0, kMaxAuthoredPearls));
    }
};

}  // namespace tt
