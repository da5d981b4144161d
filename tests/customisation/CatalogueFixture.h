// Looks for tests: a small catalogue built in code (patterns, hair colours and skins whose
// materials are named after their row, "tail 3", "hair 2") and a mermaid model with the five
// parts CharacterModel dresses, each starting in a material of its own ("start Hair").
// CatalogueFixture puts them in a game test scene.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A catalogue with `patterns` tail patterns, `hairColours` hair colours and `skins` skins.
inline CharacterManager* MakeCatalogue(Scene& scene, int patterns = 11, int hairColours = 6, int skins = 3) {
    auto* manager = scene.CreateObject("CharacterManager")->AddComponent<CharacterManager>();
    for (int i = 0; i < patterns; ++i) {
        const std::string k = std::to_string(i);
        manager->tailPatterns.push_back({i, NamedMaterial("top " + k), NamedMaterial("tail " + k), NamedMaterial("fin " + k),
                                         NamedMaterial("pickup " + k), {}, 0});
    }
    for (int i = 0; i < hairColours; ++i)
        manager->hairsMaterial.push_back({i, NamedMaterial("hair " + std::to_string(i)), {}, 100 * i});
    for (int i = 0; i < skins; ++i) manager->skinsMaterials.push_back(NamedMaterial("skin " + std::to_string(i)));
    return manager;
}

struct ModelParts {
    CharacterModel* model = nullptr;             // on the model's root
    std::map<std::string, MeshRenderer*> parts;  // the renderers by part name

    // The name of the material each part draws with, in the order Hair, Body, Tail, Fin, Bra.
    std::vector<std::string> Dress() const {
        std::vector<std::string> names;
        for (const char* part : {"Hair", "Body", "Tail", "Fin", "Bra"}) {
            const Material* m = parts.at(part)->DrawnMaterial(0);
            names.push_back(m ? m->name : "none");
        }
        return names;
    }
};

// The model: five parts under "Look", each with a renderer in its own starting material.
inline ModelParts MakeModel(Scene& scene, GameObject* parent = nullptr, bool loadSkin = false) {
    ModelParts out;
    GameObject* root = scene.CreateObject("Look", parent);
    out.model = root->AddComponent<CharacterModel>();
    out.model->loadSkin = loadSkin;
    for (const char* part : {"Hair", "Body", "Tail", "Fin", "Bra"}) {
        auto* r = scene.CreateObject(part, root)->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(0, Material::Shared(NamedMaterial(std::string("start ") + part)));
        out.parts[part] = r;
    }
    out.model->Hair = out.parts["Hair"];
    out.model->Body = out.parts["Body"];
    out.model->Tail = out.parts["Tail"];
    out.model->Fin = out.parts["Fin"];
    out.model->Bra = out.parts["Bra"];
    return out;
}

class CatalogueFixture : public GameTestScene {
protected:
    CharacterManager* MakeCatalogue(int patterns = 11, int hairColours = 6, int skins = 3) {
        return manager = test::MakeCatalogue(scene(), patterns, hairColours, skins);
    }
    CharacterModel* MakeModel(GameObject* parent = nullptr, bool loadSkin = false) {
        look = test::MakeModel(scene(), parent, loadSkin);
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
