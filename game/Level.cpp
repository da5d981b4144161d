#include "game/Level.h"

namespace tt {

bool Level::IsBonusLevel() const {
    if (!prefab) return false;
    // The root may itself be an instance of another template; follow it to the LevelPrefab.
    const Json* root = &prefab->object;
    AssetRef<Template> inner;
    for (int depth = 0; depth < 8; ++depth) {
        if (root->contains("components") && (*root)["components"].is_array())
            for (auto& c : (*root)["components"])
                if (c.value("type", "") == "LevelPrefab") return c.value("isBonusLevel", false);
        if (!root->contains("template") || !(*root)["template"].is_string()) return false;
        inner = Assets::Load<Template>((*root)["template"].get<std::string>());
        root = &inner->object;
    }
    return false;
}

}  // namespace tt
