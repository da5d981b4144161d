// GameWorld: builds the parts of the game scene that a game test needs, each part opt-in, so a
// fixture names what its scene holds instead of rebuilding the manager web by hand:
//   GameWorld world(scene());
//   world.SoundTable(AudioManager::NamesTheGamePlays()).GameManager();
//   LevelManager* levels = world.LevelManager(world.LevelRow(10));
// Each call creates its objects at once; the components get their first frame with the next
// frame. Parts created detached are attached when complete, as content loading does.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "presentation/AudioManager.h"
#include "presentation/VFXController.h"
#include "progress/CoinManager.h"
#include "progress/SaveSystem.h"

namespace tt::test {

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

    AudioManager* audio = nullptr;
    tt::GameManager* game = nullptr;
    CoinManager* wallet = nullptr;
    VFXController* vfx = nullptr;
    tt::LevelManager* levels = nullptr;

private:
    Scene& scene_;
};

}  // namespace tt::test
