// CatalogueFixture: a game test scene with a small catalogue built in code (patterns, hair
// colours and skins whose materials are named after their row, "tail 3", "hair 2") and, on
// request, a mermaid model with the five parts CharacterModel dresses, each starting in a
// material of its own ("start Hair").
#pragma once
#include <memory>
#include <string>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {

// A material asset named `name` (its path too), standing for a file.
inline AssetRef<Material> NamedMaterial(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return {name, m};
}

class CatalogueFixture : public GameTestScene {
protected:
    // A catalogue with `patterns` tail patterns, `hairColours` hair colours and `skins` skins.
    CharacterManager* MakeCatalogue(int patterns = 11, int hairColours = 6, int skins = 3) {
        manager = scene().CreateObject("CharacterManager")->AddComponent<CharacterManager>();
        for (int i = 0; i < patterns; ++i) {
            Pattern p;
            p.ID = i;
            p.topMaterial = NamedMaterial("top " + std::to_string(i));
            p.bottomMaterial = NamedMaterial("tail " + std::to_string(i));
            p.finMaterial = NamedMaterial("fin " + std::to_string(i));
            p.pickupMaterial = NamedMaterial("pickup " + std::to_string(i));
            manager->tailPatterns.push_back(p);
        }
        for (int i = 0; i < hairColours; ++i) {
            HairMaterial h;
            h.ID = i;
            h.material = NamedMaterial("hair " + std::to_string(i));
            h.price = 100 * i;
            manager->hairsMaterial.push_back(h);
        }
        for (int i = 0; i < skins; ++i) manager->skinsMaterials.push_back(NamedMaterial("skin " + std::to_string(i)));
        return manager;
    }

    // The model: five parts under "Model", each with a renderer in its own starting material.
    CharacterModel* MakeModel(GameObject* parent = nullptr, bool loadSkin = false) {
        GameObject* root = scene().CreateObject("Model", parent);
        model = root->AddComponent<CharacterModel>();
        model->loadSkin = loadSkin;
        for (const char* part : {"Hair", "Body", "Tail", "Fin", "Bra"}) {
            auto* r = scene().CreateObject(part, root)->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(0, Material::Shared(NamedMaterial(std::string("start ") + part)));
            parts[part] = r;
        }
        model->Hair = parts["Hair"];
        model->Body = parts["Body"];
        model->Tail = parts["Tail"];
        model->Fin = parts["Fin"];
        model->Bra = parts["Bra"];
        return model;
    }

    // The name of the material each part draws with, in the order Hair, Body, Tail, Fin, Bra.
    std::vector<std::string> Dress() {
        std::vector<std::string> names;
        for (const char* part : {"Hair", "Body", "Tail", "Fin", "Bra"}) {
            const Material* m = parts[part]->DrawnMaterial(0);
            names.push_back(m ? m->name : "none");
        }
        return names;
    }

    CharacterManager* manager = nullptr;
    CharacterModel* model = nullptr;
    std::map<std::string, MeshRenderer*> parts;  // the model's parts by name
};

}  // namespace tt::test
