// The play camera's director (rush look, water look, follow point, finish turn, tail follow,
// silencing the water) and the finish camera (fixed displacement, confetti).
#include "presentation/CameraController.h"

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Euler.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/RenderSettings.h"
#include "presentation/FinishCameraController.h"
#include "presentation/UnderwaterEffect.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

constexpr float kSurface = 10.0f;  // the water surface of the test scene

// A play camera with its brain, underwater effect and controller; a live virtual camera; the
// follow point; the scene lights; a level manager for the run the camera reports to; and a bare
// mermaid whose model the camera tracks.
class CameraControllerTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        // Render settings are global and the tests here change fog and its colour, so each test
        // starts from the defaults.
        RenderSettings::Reset();
        GameWorld world(scene());
        levels = world.GameManager().LevelManager().levels;

        GameObject* body = scene().CreateObject("Mermaid");
        model = scene().CreateObject("Model", body);
        model->SetPosition({1, 2, 3});
        model->SetEulerAngles({0, 30, 0});
        mermaid = body->AddComponent<MermaidController>();
        mermaid->mermaidModel = model;
        player = model->AddComponent<AnimationPlayer>();
        // The finish test asks for this clip by name once the camera has reported its turn, so the
        // name must match the one the mermaid plays.
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "SitOnRockIdle";
        idle->length = 1.0f;
        idle->loop = true;
        player->AddClip(idle);
        // A child of the body, not of the model: tests that move only the model leave it in place,
        // while the finish camera test moves the body and carries it along.
        finishTarget = scene().CreateObject("FinishTarget", body);
        finishTarget->SetLocalPosition({0, -1, -2});
        mermaid->FinishTarget = finishTarget;

        GameObject* vcamObject = scene().CreateObject("FollowCam");
        vcam = vcamObject->AddComponent<VirtualCamera>();
        // The lens and damping here are the starting values of the rush tween. The follow and aim
        // offsets are non-zero so that the tail follow can be seen to clear them.
        vcam->lens.fieldOfView = 60.0f;
        vcam->body.zDamping = 1.0f;
        vcam->body.followOffset = {1, 3, -8};
        vcam->aim.trackedObjectOffset = {0, 0, 4};

        target = scene().CreateObject("CamTarget");
        speedLines = scene().CreateObject("SpeedLines");
        specks = scene().CreateObject("FloatingParticles");
        sceneLight = scene().CreateObject("Sun");
        // The two lights point in clearly different directions, so a finished turn of the first
        // onto the second can be told from no turn at all.
        sceneLight->SetEulerAngles({50, 0, 0});
        waterFallLight = scene().CreateObject("WaterFallSun");
        waterFallLight->SetEulerAngles({20, 90, 0});

        cameraObject = scene().CreateObject("PlayCamera");
        cameraObject->SetPosition({0, kSurface - 5, 0});
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<CameraBrain>();
        water = cameraObject->AddComponent<UnderwaterEffect>();
        water->surfaceHeight = kSurface;
        // The controller's vcam is left unset on purpose: the first-frame test expects it to find
        // the live virtual camera by itself.
        controller = cameraObject->AddComponent<CameraController>();
        controller->camTarget = target;
        controller->speedWarpEffect = speedLines;
        controller->floatingParticles = specks;
        controller->sceneLight = sceneLight;
        controller->waterFallSceneLight = waterFallLight;
    }
    std::vector<std::string> Haptics() {
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("haptics")) out.push_back(r["kind"].get<std::string>());
        return out;
    }
    // Converts seconds to whole frames at 60 per second, rounding to nearest: 0.25 becomes 15.5
    // and is cut to 15 frames, 0.55 becomes 33.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameObject* model = nullptr;
    GameObject* finishTarget = nullptr;
    LevelManager* levels = nullptr;
    MermaidController* mermaid = nullptr;
    AnimationPlayer* player = nullptr;
    VirtualCamera* vcam = nullptr;
    GameObject* target = nullptr;
    GameObject* speedLines = nullptr;
    GameObject* specks = nullptr;
    GameObject* sceneLight = nullptr;
    GameObject* waterFallLight = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    UnderwaterEffect* water = nullptr;
    CameraController* controller = nullptr;
};

// A quaternion and its negation describe the same rotation, hence the absolute value. The
// threshold lets through about 1.6 degrees of difference.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

TEST_F(CameraControllerTest, FirstFramePutsTheFollowPointOnTheMermaidAndHandsItToTheLiveCamera) {
    Frames(1);
    EXPECT_EQ(CameraController::Instance.Get(), controller);
    EXPECT_EQ(controller->vcam.Get(), vcam);
    EXPECT_EQ(vcam->follow.Get(), target);
    EXPECT_EQ(vcam->lookAt.Get(), target);
    EXPECT_FALSE(speedLines->activeSelf());
    EXPECT_LT(glm::distance(target->position(), model->position()), 1e-4f);
    EXPECT_TRUE(SameRotation(target->rotation(), model->rotation()));

    // A second pose shows that the follow point keeps copying the model, rather than being placed
    // once at the start.
    model->SetPosition({4, 5, 6});
    model->SetEulerAngles({0, -40, 0});
    Frames(1);
    EXPECT_LT(glm::distance(target->position(), glm::vec3(4, 5, 6)), 1e-4f) << "tracked every frame";
    EXPECT_TRUE(SameRotation(target->rotation(), model->rotation()));
}

TEST_F(CameraControllerTest, RushLookTweensTheLensAndDampingOverHalfASecond) {
    Frames(1);
    controller->SpeedEffect(true);
    EXPECT_TRUE(speedLines->activeSelf()) << "the speed lines show at once";
    // Half-way through the tween only the range is checked, so the test does not depend on the
    // easing curve.
    Seconds(0.25f);
    EXPECT_GT(vcam->lens.fieldOfView, 60.0f);
    EXPECT_LT(vcam->lens.fieldOfView, 100.0f);
    EXPECT_LT(vcam->body.zDamping, 1.0f);
    EXPECT_GT(vcam->body.zDamping, 0.7f);
    // 15 and 18 frames make 0.55 s, just past the half second, so both values must have landed
    // exactly on their ends.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(vcam->lens.fieldOfView, 100.0f);
    EXPECT_FLOAT_EQ(vcam->body.zDamping, 0.7f);

    controller->SpeedEffect(false);
    EXPECT_FALSE(speedLines->activeSelf()) << "and vanish at once";
    Seconds(0.55f);
    // Leaving the rush look does not restore the 60 and 1.0 from SetUp; it tweens to a fixed look
    // of its own.
    EXPECT_FLOAT_EQ(vcam->lens.fieldOfView, 89.89f);
    EXPECT_FLOAT_EQ(vcam->body.zDamping, 2.67f);
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"Success"})) << "only entering rush mode buzzes";
}

TEST_F(CameraControllerTest, WaterLookFollowsTheUnderwaterStateAndShowWater) {
    const int above = Layers::Index("AboveWater");
    const int under = Layers::Index("UnderWater");
    const int other = Layers::Index("Default");
    struct Case {
        const char* what;
        float cameraY;
        bool showWater;
        bool drawsAbove;
        bool drawsUnder;
        ClearFlags clear;
        bool fog;
    };
    // With the surface at 10 the cameras stand at y = 5 and y = 12. The UnderWater layer, the
    // clear mode and fog depend only on that side; showWater changes one thing, adding the
    // AboveWater layer, and only from below.
    const Case cases[] = {
        {"under water, far from the finish", kSurface - 5, false, false, true, ClearFlags::SolidColor, true},
        {"under water, the finish in sight", kSurface - 5, true, true, true, ClearFlags::SolidColor, true},
        {"above water", kSurface + 2, false, true, false, ClearFlags::Skybox, false},
        {"above water, showWater changes nothing", kSurface + 2, true, true, false, ClearFlags::Skybox, false},
    };
    // The level's water: under water the view clears to its fog colour.
    const Color levelFog{0.1f, 0.3f, 0.45f, 1.0f};
    RenderSettings::current.fogColor = levelFog;
    // Saved before any frame runs, as the under-water look overwrites the background with the fog
    // colour.
    const Color authoredBackground = camera->backgroundColor;
    Frames(1);
    // The brain puts the camera where the live virtual camera is: the cases move that.
    vcam->follow = nullptr;
    // Cleared after the first frame, because that frame is when the controller hands its follow
    // point to the virtual camera; cleared earlier, both would be set again and the moves below
    // would not hold.
    vcam->lookAt = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the authored colour back, so that the second under-water case cannot pass on the
        // fog colour left by the first.
        camera->backgroundColor = authoredBackground;
        vcam->gameObject()->SetPosition({0, c.cameraY, 0});
        controller->showWater = c.showWater;
        Frames(2);  // the crossing's frame, then one whose every-frame switch sees showWater
        EXPECT_EQ(camera->cullingMask.Contains(above), c.drawsAbove);
        EXPECT_EQ(camera->cullingMask.Contains(under), c.drawsUnder);
        // A layer on neither side of the water must stay in the mask, so the switch may touch only
        // its own two bits.
        EXPECT_TRUE(camera->cullingMask.Contains(other));
        EXPECT_EQ(camera->clearFlags, c.clear);
        EXPECT_EQ(RenderSettings::current.fog, c.fog);
        EXPECT_EQ(specks->activeSelf(), c.fog) << "floating particles only under water";
        if (c.fog) {
            EXPECT_EQ(camera->backgroundColor, levelFog);
        }
    }
}

// The effect looks where the brain has placed the camera for the frame being drawn, and the look
// follows at once: the frame that crosses the surface is drawn with the new look (a look a frame
// or two late showed the dry above-water world from under the water as the finish camera dived).
TEST_F(CameraControllerTest, TheFrameThatCrossesTheSurfaceIsDrawnWithItsLook) {
    // Starts from a settled under-water look; the assertion proves it, or the change checked below
    // would mean nothing.
    Frames(2);
    ASSERT_TRUE(RenderSettings::current.fog);
    // The brain puts the camera where the live virtual camera is: move that, as the game does.
    vcam->gameObject()->SetPosition({0, kSurface + 1, 0});
    vcam->follow = nullptr;
    vcam->lookAt = nullptr;
    // Exactly one frame: a second would hide a look that arrives late.
    Frames(1);
    ASSERT_GT(cameraObject->position().y, kSurface) << "the brain placed the camera above the water";
    EXPECT_FALSE(water->isUnderwater());
    EXPECT_EQ(camera->clearFlags, ClearFlags::Skybox);
    EXPECT_FALSE(RenderSettings::current.fog);
    EXPECT_FALSE(specks->activeSelf());
    // The crossing is checked downwards as well, again with a single frame.
    vcam->gameObject()->SetPosition({0, kSurface - 1, 0});
    Frames(1);
    EXPECT_TRUE(water->isUnderwater());
    EXPECT_EQ(camera->clearFlags, ClearFlags::SolidColor);
    EXPECT_TRUE(RenderSettings::current.fog);
}

TEST_F(CameraControllerTest, WithoutFloatingParticlesOnlyTheCameraChanges) {
    // Unset before the first frame, so the controller never gets to switch the object.
    controller->floatingParticles = nullptr;
    Frames(2);
    EXPECT_EQ(camera->clearFlags, ClearFlags::SolidColor);
    EXPECT_TRUE(specks->activeSelf()) << "an unset reference touches nothing";
}

// Walks the whole ending in order: a 1.5 s turn during which position is still tracked, a sink of
// half a unit, then the chase of the tail bone. Later steps start from the state the earlier ones
// leave, so their order and waits matter.
TEST_F(CameraControllerTest, FinishTurnThenTailFollow) {
    int turns = 0;
    levels->run().CameraTurned.Subscribe([&turns] { ++turns; });
    Frames(1);
    controller->ChangeToEndingCamera();
    EXPECT_TRUE(controller->isEndingSceneCam);
    // 45 frames, half of the 1.5 s turn. The model then moves, to separate the position, which
    // still follows, from the rotation, which no longer does.
    Seconds(0.75f);
    model->SetPosition({2, 2, 9});
    Frames(1);
    EXPECT_LT(glm::distance(target->position(), glm::vec3(2, 2, 9)), 1e-4f) << "still takes her position";
    EXPECT_FALSE(SameRotation(target->rotation(), model->rotation())) << "but no longer her rotation";
    // The two mode flags overlap: the ending flag is set at once, while the play flag drops only
    // when the turn is over.
    EXPECT_TRUE(controller->isPlayModeCam);
    EXPECT_FALSE(SameRotation(sceneLight->rotation(), waterFallLight->rotation())) << "the sun is still turning";

    // 45 + 1 + 45 frames make 91, one past the 90 that the turn takes.
    Seconds(0.75f);
    EXPECT_FALSE(controller->isPlayModeCam) << "the turn is over after 1.5 s";
    EXPECT_TRUE(SameRotation(sceneLight->rotation(), waterFallLight->rotation())) << "the sun turned within 1 s";
    EXPECT_TRUE(SameRotation(target->rotation(), QuatFromEuler({0, 180, 0})));
    const glm::vec3 turnedAt = target->position();
    // Moves her far to the side during the sink, so any tracking left over would show in x.
    model->SetPosition({-5, 0, 0});
    Seconds(0.6f);
    EXPECT_NEAR(target->position().y, turnedAt.y - 0.5f, 1e-4f) << "sinks by half a unit";
    EXPECT_NEAR(target->position().x, turnedAt.x, 1e-4f) << "and no longer tracks her";
    // Waits well beyond the sink, so a report sent more than once would show in the count.
    Seconds(1.0f);
    EXPECT_EQ(turns, 1) << "the camera reports its turn once, to the run";
    EXPECT_TRUE(player->IsPlaying("SitOnRockIdle")) << "the mermaid queued her seated idle on the report";

    GameObject* tailEnd = scene().CreateObject("TailEnd");
    // The offset is a 3-4-5 triangle, which gives a round distance for the speed checks below.
    tailEnd->SetPosition(target->position() + glm::vec3(0, -3, -4));  // 5 units away
    controller->ChangeTarget(tailEnd);
    EXPECT_TRUE(controller->isFollowTailMode);
    EXPECT_EQ(controller->tailEndBone.Get(), tailEnd);
    EXPECT_EQ(vcam->body.xDamping + vcam->body.yDamping + vcam->body.zDamping, 0.0f);
    EXPECT_EQ(vcam->body.followOffset.x, 0.0f);
    EXPECT_EQ(vcam->body.followOffset.y, 0.0f);
    EXPECT_EQ(vcam->aim.trackedObjectOffset, glm::vec3(0.0f));

    const glm::vec3 start = target->position();
    // 18 frames at 10 units per second cover 3 of the 5 units. Measuring from both ends proves the
    // path is straight: a detour would leave more than 2 to go.
    Seconds(0.3f);
    EXPECT_NEAR(glm::distance(target->position(), start), 3.0f, 1e-3f) << "10 units per second";
    EXPECT_NEAR(glm::distance(target->position(), tailEnd->position()), 2.0f, 1e-3f) << "straight at the bone";
    // A frame moves the point 1/6 unit: ten more leave 2 - 10/6 = 0.33, the eleventh leaves 0.17,
    // which is inside the stop distance. The same wait brings the offset tween to 0.6 s, past its
    // half second.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(vcam->body.followOffset.z, -20.0f) << "the offset went straight behind in 0.5 s";
    const float rest = glm::distance(target->position(), tailEnd->position());
    EXPECT_LE(rest, CameraController::kTailFollowStopDistance);
    const glm::vec3 stopped = target->position();
    // So small a nudge keeps the gap within the stop distance, so the point must not move at all.
    tailEnd->SetPosition(tailEnd->position() + glm::vec3(0, 0, 0.1f));
    Frames(5);
    EXPECT_EQ(target->position(), stopped) << "within 0.3 units it rests";
}

TEST_F(CameraControllerTest, FollowTailHandsTheLiveCameraTheFinishTarget) {
    Frames(1);
    // Afterwards the virtual camera follows the mermaid's own finish target directly instead of
    // the controller's follow point.
    controller->ChangeToFollowTail();
    EXPECT_EQ(vcam->follow.Get(), finishTarget);
    EXPECT_EQ(vcam->lookAt.Get(), finishTarget);
}

TEST_F(CameraControllerTest, StopWaterSFXSilencesTheCameraAndItsActiveChildren) {
    // Builds a looping source at volume 0.8, so it is still playing when checked and a drop to
    // zero is plain to see.
    auto source = [](GameObject* on) {
        auto* s = on->AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 1000;
        clip->samples.assign(1000, 0);
        s->clip = AssetRef<AudioClip>{"water.wav", clip};
        s->loop = true;
        s->volume = 0.8f;
        return s;
    };
    AudioSource* own = source(cameraObject);
    AudioSource* child = source(scene().CreateObject("Loop", cameraObject));
    GameObject* off = scene().CreateObject("Off", cameraObject);
    AudioSource* inactive = source(off);
    // Switched off before the call, since the silencing looks at active children only.
    off->SetActive(false);
    Frames(1);
    own->Play();
    child->Play();
    controller->StopWaterSFX();
    Frames(1);
    EXPECT_EQ(own->volume, 0.0f);
    EXPECT_EQ(child->volume, 0.0f);
    EXPECT_TRUE(own->IsPlaying() && child->IsPlaying()) << "silent, not stopped";
    EXPECT_EQ(inactive->volume, 0.8f) << "an inactive child is left alone";
}

TEST_F(CameraControllerTest, WithoutAMermaidTheFollowPointStaysPut) {
    scene().Destroy(mermaid->gameObject());
    Frames(1);
    // Placed by hand after the first frame; with no mermaid to copy, two more frames must leave it
    // exactly there.
    target->SetPosition({7, 7, 7});
    Frames(2);
    EXPECT_EQ(target->position(), glm::vec3(7, 7, 7));
}

// --- the finish camera ---

TEST_F(CameraControllerTest, FinishCameraKeepsItsFirstDisplacementAndNeverTurns) {
    GameObject* finishCam = scene().CreateObject("FinishCamera");
    finishCam->SetPosition({0, 4, 10});
    finishCam->SetEulerAngles({15, 180, 0});
    GameObject* light = scene().CreateObject("FirstLight", finishCam);
    GameObject* confetti = scene().CreateObject("Confetti", finishCam);
    auto* finish = finishCam->AddComponent<FinishCameraController>();
    finish->firstLight = light;
    finish->confettiParticles = confetti;
    GameObject* second = scene().CreateObject("SecondFinishCamera");
    // The second controller is added after the first, so a newcomer that took over the instance
    // would be caught at once.
    second->AddComponent<FinishCameraController>();
    EXPECT_EQ(FinishCameraController::Instance.Get(), finish) << "the first live one keeps the place";

    Frames(1);
    EXPECT_EQ(finish->target.Get(), finishTarget);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(confetti->activeSelf());
    // Measured after the first frame, when the controller has found its target; this is the
    // displacement it must hold from then on.
    const glm::vec3 displacement = finishCam->position() - finishTarget->position();
    const glm::quat rotation = finishCam->rotation();

    // Moving and turning the body carries the finish target along and swings it round her. The
    // camera must copy the shift but neither the swing of the offset nor the rotation.
    mermaid->gameObject()->SetPosition({3, -8, 40});
    mermaid->gameObject()->SetEulerAngles({0, 90, 0});
    Frames(3);
    EXPECT_LT(glm::distance(finishCam->position() - finishTarget->position(), displacement), 1e-4f);
    EXPECT_TRUE(SameRotation(finishCam->rotation(), rotation));

    // The first frame switched the confetti off; it shows only on this call.
    finish->PlayConfetti();
    EXPECT_TRUE(confetti->activeSelf());
}

}  // namespace
}  // namespace tt::test
