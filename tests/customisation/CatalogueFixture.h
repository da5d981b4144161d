// CatalogueFixture: a game test scene with the looks parts of GameWorld at hand: a small
// catalogue built in code (patterns, hair colours and skins whose materials are named after
// their row, "tail 3", "hair 2") and a mermaid model with the five parts CharacterModel dresses,
// each starting in a material of its own ("start Hair").
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {

class CatalogueFixture : public GameTestScene {
protected:
    CharacterManager* MakeCatalogue(int patterns = 11, int hairColours = 6, int skins = 3) {
        return manager = GameWorld(scene()).Catalogue(patterns, hairColours, skins).catalogue;
    }
    CharacterModel* MakeModel(GameObject* parent = nullptr, bool loadSkin = false) {
        look = GameWorld(scene()).Model(parent, loadSkin).look;
        parts = look.parts;
        return model = look.model;
    }
    std::vector<std::string> Dress() const { return look.Dress(); }

    CharacterManager* manager = nullptr;
    CharacterModel* model = nullptr;
    ModelParts look;                             // the model made last
    std::map<std::string, MeshRenderer*> parts;  // its parts by name
};

}  // namespace tt::test
