// GameWorld: builds the parts of the game scene that a game test needs, each part opt-in, so a
// fixture names what its scene holds instead of rebuilding the manager web by hand:
//   GameWorld world(scene());
//   world.SoundTable(AudioManager::NamesTheGamePlays()).GameManager().InputRig().Screens();
//   LevelManager* levels = world.LevelManager({GameWorld::LevelRow(10)}).levels;
//   NetParts net = GameWorld(scene()).Net(stages, 100).net;
// The parts: managers (sound table, game manager, wallet, saves, effects, level manager), a bare
// mermaid, the input rig and the screens canvas, the look catalogue and a dressed model, a net
// with health, and a finish. Each call creates its objects at once and keeps pointers to them in
// the builder; the components get their first frame with the next frame. Parts created detached
// are attached when complete, as content loading does.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "mermaid/EndingSceneController.h"
#include "mermaid/MermaidController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchInputRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldLabel.h"
#include "platform/ui/Canvas.h"
#include "presentation/AudioManager.h"
#include "presentation/VFXController.h"
#include "progress/CoinManager.h"
#include "progress/SaveSystem.h"
#include "screens/UIManager.h"

namespace tt::test {

// A mermaid model's five dressed parts and the model on their root.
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

// The looks of an obstacle with health: its frame's own material and the three stage materials.
struct StageMaterials {
    MaterialPtr frame = Named("frame");       // the frame's own material, never replaced
    MaterialPtr healthy = Named("healthy");   // stage material 0
    MaterialPtr worn = Named("worn");         // stage material 1
    MaterialPtr breaking = Named("breaking"); // stage material 2
    static MaterialPtr Named(const std::string& name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    }
};

// The parts of a net made by GameWorld::Net.
struct NetParts {
    GameObject* root = nullptr;            // carries the collider and the obstacle
    ObstacleWithHealth* obstacle = nullptr;
    MeshRenderer* frame = nullptr;         // child 0
    MeshRenderer* cords = nullptr;         // child 1
    WorldLabel* label = nullptr;           // child 2, no renderer
};

// The parts of a finish made by GameWorld::Finish.
struct FinishParts {
    GameObject* area = nullptr;              // "Finish", carrying the ending controller
    GameObject* seat = nullptr;              // where the mermaid sits
    GameObject* steps = nullptr;             // the parent of the steps
    EndingSceneController* ending = nullptr;
    MaterialPtr activeMaterial;              // the reached step's look ("reached")
};

class GameWorld {
public:
    explicit GameWorld(Scene& scene) : scene_(scene) {}

    // A silent clip of `samples` samples at 1000 Hz, so a sound table's rows play (and are
    // recorded) in tests.
    static AssetRef<AudioClip> SilentClip(size_t samples = 100) {
        auto c = std::make_shared<AudioClip>();
        c->sampleRate = 1000;
        c->channels = 1;
        c->samples.assign(samples, 0);
        return {"silence.wav", c};
    }

    // An audio manager with a row for each name, all playing `clip`.
    GameWorld& SoundTable(const std::vector<std::string>& names, AssetRef<AudioClip> clip = SilentClip()) {
        GameObject* object = scene_.CreateDetached("Audio");
        audio = object->AddComponent<AudioManager>();
        for (const std::string& name : names) {
            Sound s;
            s.name = name;
            s.clip = clip;
            audio->sounds.push_back(s);
        }
        scene_.AttachDetached(object, nullptr);
        return *this;
    }
    GameWorld& GameManager() {
        game = scene_.CreateObject("Game")->AddComponent<tt::GameManager>();
        return *this;
    }
    GameWorld& Wallet(int initialCoins) {
        wallet = scene_.CreateObject("Wallet")->AddComponent<CoinManager>();
        wallet->initialCoins = initialCoins;
        wallet->Load();
        return *this;
    }
    GameWorld& SaveSystem() {
        scene_.CreateObject("Save")->AddComponent<tt::SaveSystem>();
        return *this;
    }
    GameWorld& Vfx() {
        vfx = scene_.CreateObject("VFX")->AddComponent<VFXController>();
        return *this;
    }

    // A level table row whose template is a bare object named "Level".
    static Level LevelRow(int loseReward = 10) {
        Level row;
        row.loseReward = loseReward;
        auto level = std::make_shared<Template>();
        level->file = "level.json";
        level->object = Json::parse(R"({"name": "Level"})");
        row.prefab = AssetRef<Template>{level->file, level};
        return row;
    }
    // A level manager with these rows; with rows it gets a container ("Levels") and creates the
    // chosen level under it as it wakes. Its run is the scene's run.
    GameWorld& LevelManager(std::vector<Level> rows = {}) {
        GameObject* container = rows.empty() ? nullptr : scene_.CreateObject("Levels");
        GameObject* object = scene_.CreateDetached("LevelManager");
        levels = object->AddComponent<tt::LevelManager>();
        levels->LevelContainer = container;
        levels->Levels = std::move(rows);
        scene_.AttachDetached(object, nullptr);
        return *this;
    }

    // A bare mermaid ("Mermaid") with a tail-count anchor one unit to her right and a tail of
    // three bones half a unit apart; no path follower, body or model.
    GameWorld& BareMermaid() {
        GameObject* body = scene_.CreateObject("Mermaid");
        mermaid = body->AddComponent<MermaidController>();
        tailCount = scene_.CreateObject("TailCount", body);
        tailCount->SetLocalPosition({1, 0, 0});
        mermaid->tailCountPos = tailCount;
        GameObject* bone = scene_.CreateObject("Tail", body);
        tail = bone->AddComponent<TailChainAnimator>();
        for (int i = 0; i < 3; ++i) {
            bone = scene_.CreateObject("Bone" + std::to_string(i), bone);
            bone->SetLocalPosition({0, 0, -0.5f});
        }
        return *this;
    }
    // The touch-input rig, switched off until the screen manager switches it on.
    GameWorld& InputRig() {
        rig = scene_.CreateObject("InputRig");
        rig->AddComponent<TouchInputRig>();
        rig->SetActive(false);
        return *this;
    }
    // A canvas ("Screens") with the screen manager and the shipped screen templates, driving the
    // input rig if there is one. Needs the assets root at the game's assets.
    GameWorld& Screens() {
        GameObject* canvas = scene_.CreateDetached("Screens");
        canvas->AddComponent<Canvas>();
        ui = canvas->AddComponent<UIManager>();
        ui->homeScreenTemplate = ScreenTemplate("HomeScreen");
        ui->gameplayScreenTemplate = ScreenTemplate("GameplayScreen");
        ui->finishStepScreenTemplate = ScreenTemplate("FinishStepScreen");
        ui->levelCompleteScreenTemplate = ScreenTemplate("LevelCompleteScreen");
        ui->levelFailScreenTemplate = ScreenTemplate("LevelFailScreen");
        ui->shellRewardScreenTemplate = ScreenTemplate("ShellRewardScreen");
        ui->InputRig = rig;
        scene_.AttachDetached(canvas, nullptr);
        return *this;
    }
    static AssetRef<Template> ScreenTemplate(const std::string& name) {
        return Assets::Load<Template>("templates/screens/" + name + ".json");
    }

    // A material asset named `name` (its path too), standing for a file.
    static AssetRef<Material> NamedMaterial(const std::string& name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return {name, m};
    }
    // A look catalogue ("CharacterManager") with `patterns` tail patterns, `hairColours` hair
    // colours and `skins` skins, whose materials are named after their row ("tail 3", "hair 2").
    GameWorld& Catalogue(int patterns = 11, int hairColours = 6, int skins = 3) {
        catalogue = scene_.CreateObject("CharacterManager")->AddComponent<CharacterManager>();
        for (int i = 0; i < patterns; ++i) {
            const std::string k = std::to_string(i);
            catalogue->tailPatterns.push_back({i, NamedMaterial("top " + k), NamedMaterial("tail " + k),
                                               NamedMaterial("fin " + k), NamedMaterial("pickup " + k), {}, 0});
        }
        for (int i = 0; i < hairColours; ++i)
            catalogue->hairsMaterial.push_back({i, NamedMaterial("hair " + std::to_string(i)), {}, 100 * i});
        for (int i = 0; i < skins; ++i) catalogue->skinsMaterials.push_back(NamedMaterial("skin " + std::to_string(i)));
        return *this;
    }
    // A mermaid model ("Look") with the five parts CharacterModel dresses, each with a renderer
    // in a material of its own ("start Hair").
    GameWorld& Model(GameObject* parent = nullptr, bool loadSkin = false) {
        look = {};
        GameObject* root = scene_.CreateObject("Look", parent);
        look.model = root->AddComponent<CharacterModel>();
        look.model->loadSkin = loadSkin;
        for (const char* part : {"Hair", "Body", "Tail", "Fin", "Bra"}) {
            auto* r = scene_.CreateObject(part, root)->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(0, Material::Shared(NamedMaterial(std::string("start ") + part)));
            look.parts[part] = r;
        }
        look.model->Hair = look.parts["Hair"];
        look.model->Body = look.parts["Body"];
        look.model->Tail = look.parts["Tail"];
        look.model->Fin = look.parts["Fin"];
        look.model->Bra = look.parts["Bra"];
        return *this;
    }

    // A small obstacle with health ("Net") standing `at`: a solid box collider tagged
    // "ObstacleWithHealth" across the way, a frame as its first child (left alone by colour
    // stages), a cord renderer after it, and a health label.
    GameWorld& Net(const StageMaterials& stages, float health, const glm::vec3& at = glm::vec3(0),
                   const glm::vec3& size = glm::vec3(3, 3, 0.4f)) {
        net = {};
        net.root = scene_.CreateObject("Net");
        net.root->tag = "ObstacleWithHealth";
        net.root->SetPosition(at);
        net.root->AddComponent<BoxCollider>()->size = size;
        net.frame = scene_.CreateObject("Frame", net.root)->AddComponent<MeshRenderer>();
        net.frame->SetSharedMaterial(0, stages.frame);
        net.cords = scene_.CreateObject("Cords", net.root)->AddComponent<MeshRenderer>();
        net.label = scene_.CreateObject("Label", net.root)->AddComponent<WorldLabel>();
        net.obstacle = net.root->AddComponent<ObstacleWithHealth>();
        net.obstacle->health = health;
        net.obstacle->healthLabel = net.label;
        net.obstacle->materials = {stages.healthy, stages.worn, stages.breaking};
        return *this;
    }

    // A finish ("Finish") with its ending controller, a seat at (2, 20, 50), three lights and a
    // staircase of `stepCount` steps one unit apart under "FinishSteps" (step k stands at the
    // parent's height minus k), each drawn in a material of its own ("step3"); every step but the
    // first carries a label.
    GameWorld& Finish(int stepCount) {
        finish = {};
        finish.area = scene_.CreateObject("Finish");
        finish.seat = scene_.CreateObject("Seat", finish.area);
        finish.seat->SetPosition({2, 20, 50});
        finish.steps = scene_.CreateObject("FinishSteps", finish.area);
        for (int k = 0; k < stepCount; ++k) {
            GameObject* step = scene_.CreateObject("Step" + std::to_string(k), finish.steps);
            step->SetLocalPosition({0, static_cast<float>(-k), 0});
            step->AddComponent<MeshRenderer>()->material(0)->name = "step" + std::to_string(k);
            if (k > 0) scene_.CreateObject("Label", step)->AddComponent<WorldLabel>();
        }
        finish.ending = finish.area->AddComponent<EndingSceneController>();
        finish.ending->finishSteps = finish.steps;
        finish.ending->sittingPoint = finish.seat;
        for (Handle<GameObject>* light :
             {&finish.ending->finishLight1, &finish.ending->finishLight2, &finish.ending->finishLight3})
            *light = scene_.CreateObject("Light", finish.area);
        finish.activeMaterial = std::make_shared<Material>();
        finish.activeMaterial->name = "reached";
        finish.ending->activeStepMaterial = finish.activeMaterial;
        return *this;
    }

    AudioManager* audio = nullptr;
    tt::GameManager* game = nullptr;
    CoinManager* wallet = nullptr;
    VFXController* vfx = nullptr;
    tt::LevelManager* levels = nullptr;
    MermaidController* mermaid = nullptr;
    TailChainAnimator* tail = nullptr;
    GameObject* tailCount = nullptr;
    GameObject* rig = nullptr;
    UIManager* ui = nullptr;
    CharacterManager* catalogue = nullptr;
    ModelParts look;  // the model made last
    NetParts net;     // the net made last
    FinishParts finish;  // the finish made last

private:
    Scene& scene_;
};

}  // namespace tt::test
