// The play camera's underwater state, its water sounds and its tint.
#include "presentation/UnderwaterEffect.h"

#include "platform/render/RenderWorld.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Moves a camera across a water surface at height 10 and checks the effect one frame after each
// move. The state is read from the effect, the sounds from the journal and the tint from an
// overlay painted on request. One camera is used throughout, so later steps build on earlier ones.
class UnderwaterEffectTest : public GameTestScene {
protected:
    AudioSource* Source(GameObject* on, const char* label, bool loop) {
        auto* s = on->AddComponent<AudioSource>();
        s->label = label;
        s->loop = loop;
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 1000;
        clip->samples.assign(500, 0);
        s->clip = AssetRef<AudioClip>{"water.wav", clip};
        return s;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("sounds")) out.push_back(r["event"].get<std::string>() + " " + r["name"].get<std::string>());
        return out;
    }
};

TEST_F(UnderwaterEffectTest, CrossingTheSurfacePlaysTheWaterSoundsAndTints) {
    GameObject* camera = scene().CreateObject("PlayCamera");
    GameObject* child = scene().CreateObject("Loop", camera);
    camera->SetPosition({0, 5, 0});
    auto* fx = camera->AddComponent<UnderwaterEffect>();
    fx->surfaceHeight = 10;
    fx->enterSound = Source(camera, "enter", false);
    fx->exitSound = Source(camera, "exit", false);
    fx->underwaterLoop = Source(child, "loop", true);
    Frames(1);
    EXPECT_TRUE(fx->isUnderwater());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play loop"})) << "starting under water: the loop, no splash";
    DrawList2D overlay;
    scene().Service<RenderWorld>().PaintOverlay(scene(), overlay);
    EXPECT_EQ(overlay.quads.size(), 1u) << "tinted while under";

    camera->SetPosition({0, 12, 0});
    Frames(1);
    EXPECT_FALSE(fx->isUnderwater());
    camera->SetPosition({0, 8, 0});
    Frames(1);
    // The journal is not cleared between moves, so the starting loop is still first. Rising to 12
    // adds the exit sound and stops the loop; sinking to 8 adds the enter sound and restarts it.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play loop", "play exit", "stop loop", "play enter", "play loop"}));
    camera->SetPosition({0, 11, 0});
    Frames(1);
    // The list still holds the quad from the first paint, so an empty result also shows that
    // painting starts it afresh.
    scene().Service<RenderWorld>().PaintOverlay(scene(), overlay);
    EXPECT_TRUE(overlay.quads.empty()) << "no tint above water";
}

}  // namespace
}  // namespace tt::test
