// The finish step announcer: a newly reached step's labels swell and settle and its burst goes
// off once, however many frames the finish steps keep reporting the same step.
#include "presentation/FinishStepAnnouncer.h"

#include "platform/content/Template.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

class FinishStepAnnouncerTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterTemplateLoader();
        RegisterRenderTypes();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        GameWorld world(scene());
        world.GameManager().LevelManager({GameWorld::LevelRow()});
        run = &world.levels->run();
        // Four steps with a label each, hidden as the staircase is before the measurement.
        GameObject* steps = scene().CreateObject("FinishSteps");
        for (int k = 0; k < 4; ++k) {
            GameObject* step = scene().CreateObject("Step" + std::to_string(k), steps);
            step->SetPosition({-2.0f * k, -1.0f * k, 0});
            labels.push_back(scene().CreateObject("Reward", step)->AddComponent<WorldLabel>());
            labels.back()->size = 1.5f;
        }
        steps->SetActive(false);
        announcer = scene().CreateObject("Finish")->AddComponent<FinishStepAnnouncer>();
        announcer->finishSteps = steps;
        announcer->burst = Assets::Load<Template>("templates/fx/StepReached.json");
        Frames(1);
        steps->SetActive(true);
    }
    // The bursts alive in the scene.
    int Bursts() {
        int n = 0;
        for (auto& root : scene().roots())
            if (root->GetComponent<ParticleSystem>() && !root->destroyPending()) ++n;
        return n;
    }
    // The finish steps report the reached step every frame, as they do while measuring.
    void Report(int step, int frames) {
        for (int i = 0; i < frames; ++i) {
            run->SetMultiplier(step);
            Frames(1);
        }
    }

    tt::Run* run = nullptr;
    std::vector<WorldLabel*> labels;
    FinishStepAnnouncer* announcer = nullptr;
};

TEST_F(FinishStepAnnouncerTest, ANewStepPopsOnceAndSettlesWhileItIsReportedEveryFrame) {
    Report(2, 3);
    EXPECT_GT(labels[2]->size, 1.6f) << "the reached step's label swells";
    EXPECT_FLOAT_EQ(labels[1]->size, 1.5f);
    EXPECT_EQ(Bursts(), 1);
    Report(2, 40);  // past the pop's 0.45 s
    EXPECT_FLOAT_EQ(labels[2]->size, 1.5f) << "the same step reported again is not announced again";
    EXPECT_LE(Bursts(), 1);

    Report(3, 2);
    EXPECT_GT(labels[3]->size, 1.6f);
    EXPECT_FLOAT_EQ(labels[2]->size, 1.5f);
    EXPECT_GE(Bursts(), 1);
}

TEST_F(FinishStepAnnouncerTest, AStepOutsideTheStaircaseAnnouncesNothing) {
    Report(7, 2);
    for (WorldLabel* label : labels) EXPECT_FLOAT_EQ(label->size, 1.5f);
    EXPECT_EQ(Bursts(), 0);
}

}  // namespace
}  // namespace tt::test
