// ScreensFixture: the game scene cut down to what the screens meet: a canvas with the screen
// manager and the shipped screen templates, the touch-input rig, a wallet, a sound table, the
// game manager, the level manager with a one-row level table and a bare mermaid with a tail, all
// from GameWorld.
// The scene builder rebuilds the same scene on every load, so reloads can be followed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/RegisterGame.h"
#include "mermaid/MermaidController.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/ui/Ui.h"
#include "presentation/AudioManager.h"
#include "presentation/VFXController.h"
#include "progress/CoinManager.h"
#include "progress/SaveSystem.h"
#include "screens/UIManager.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {

class ScreensFixture : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterEverything();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        SaveSystem::START_LONG_CURRENT_TIMES = 0;
        Runtime::SetBuildList({{"Game", "scenes/Game.json"}});
        Runtime::SetSceneBuilder([this](Scene&, const BuildEntry&) { Build(); });
    }
    void TearDown() override {
        Ui::SetWorldToScreen(nullptr);
        Runtime::SetSceneBuilder(nullptr);
        GameTestScene::TearDown();
    }

    // Fills the active scene; the objects get their first frame with the next frame.
    void Build() {
        GameWorld world(scene());
        world.SoundTable(AudioManager::NamesTheGamePlays()).GameManager().Wallet(initialCoins).SaveSystem().Vfx();
        world.LevelManager({GameWorld::LevelRow(loseReward)}).BareMermaid().InputRig().Screens();
        wallet = world.wallet;
        vfx = world.vfx;
        manager = world.levels;
        mermaid = world.mermaid;
        tail = world.tail;
        tailCount = world.tailCount;
        rig = world.rig;
        ui = world.ui;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The sounds played since `from` records, by name.
    std::vector<std::string> Played(size_t from = 0) {
        std::vector<std::string> out;
        const auto& records = Journal::Channel("sounds");
        for (size_t i = from; i < records.size(); ++i)
            if (records[i]["event"] == "play") out.push_back(records[i]["name"].get<std::string>());
        return out;
    }
    size_t SoundCount() { return Journal::Channel("sounds").size(); }
    // The live screen roots under the screen manager, by name, including those being destroyed.
    std::vector<std::string> ScreenNames() {
        std::vector<std::string> out;
        GameObject* canvas = UIManager::Instance->gameObject();
        for (size_t i = 0; i < canvas->childCount(); ++i) out.push_back(canvas->GetChild(i)->name);
        return out;
    }
    template <class T> T* On(const Handle<GameObject>& screen) { return screen ? screen->GetComponent<T>() : nullptr; }
    Label* LabelAt(GameObject* root, const std::string& path) {
        GameObject* o = root->Find(path);
        return o ? o->GetComponent<Label>() : nullptr;
    }

    int initialCoins = 0;  // the wallet of a fresh install, for the next Build
    int loseReward = 10;   // of the one row of the level table
    CoinManager* wallet = nullptr;
    VFXController* vfx = nullptr;
    LevelManager* manager = nullptr;
    MermaidController* mermaid = nullptr;
    TailChainAnimator* tail = nullptr;
    GameObject* tailCount = nullptr;
    GameObject* rig = nullptr;
    UIManager* ui = nullptr;
};

}  // namespace tt::test
