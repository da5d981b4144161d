// Cameras without a GL context: the main camera, world-to-screen projection and layer masks;
// virtual cameras and the brain driven by real frames.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/content/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/AssetFile.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "tests/support/TestScene.h"

namespace tt {
namespace {

// Checks how cameras are picked, how they project, and how virtual cameras steer a real one. The
// first fixture fixes a portrait screen size, because the expected pixels depend on the static
// Screen, and its tests call Camera and LayerMask directly. The second builds a target that a
// Mover can push along, and one object holding both the Camera and the CameraBrain. Its tests add
// virtual cameras, step the scene with Frames and read the outcome from the real camera's object,
// so a change to a virtual camera shows there only after a frame has run.
class CameraTest : public test::SceneTest {
protected:
    void SetUp() override {
        Screen::width = 540;
        Screen::height = 960;
    }
    // The default tag keeps the camera out of Camera::Main, so a test that wants a main camera has
    // to pass "MainCamera".
    Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
        GameObject* o = scene().CreateObject(name);
        o->tag = tag;
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    MakeCamera("Other");
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    Camera* first = MakeCamera("Play", "MainCamera");
    Camera* second = MakeCamera("Finish", "MainCamera");
    EXPECT_EQ(Camera::Main(scene()), first);
    // A disabled component and an inactive object each take a camera out of the running. With both
    // tagged cameras gone the answer is null: the enabled but untagged "Other" is no fallback.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene()), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(scene()), nullptr);
}

TEST_F(CameraTest, WorldToScreenPointGivesPixelsFromTheTopLeftAndDepth) {
    Camera* cam = MakeCamera("Cam");
    cam->fieldOfView = 90;
    cam->gameObject()->SetPosition({0, 0, -10});
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // With a 90 degree vertical view, a point as high as it is far sits on the top edge.
    const Case cases[] = {{{0, 0, 0}, {270, 480, 10}},
                          {{0, 10, 0}, {270, 0, 10}},
                          {{0, -5, 0}, {270, 720, 10}},
                          {{10 * 540.0f / 960.0f, 0, 0}, {540, 480, 10}},
                          {{0, 0, -15}, {270, 480, -5}}};
    // Worked through for {0, -5, 0}: the point is 10 ahead, where half the view is 10 high, so it
    // lies half way from the centre to the bottom edge, at 480 + 0.5 * 480 = 720. Sideways the
    // half view is 10 * 540 / 960 = 5.625, which lands on x = 540.
    for (const Case& c : cases) {
        glm::vec3 p = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 0.05f) << c.world.x << " " << c.world.y << " " << c.world.z;
        EXPECT_NEAR(p.y, c.screen.y, 0.05f) << c.world.x << " " << c.world.y << " " << c.world.z;
        // Depth is the distance along the view in world units, and it is negative for a point
        // behind the camera: z = -15 is 5 behind a camera at -10.
        EXPECT_NEAR(p.z, c.screen.z, 1e-4f);
    }
    // Turned half round, +X is on the left of the picture.
    cam->gameObject()->SetPosition({0, 0, 10});
    cam->gameObject()->SetEulerAngles({0, 180, 0});
    EXPECT_LT(cam->WorldToScreenPoint({1, 0, 0}).x, 270);
}

TEST_F(CameraTest, LayerMasksReadFromNamesAndWriteBack) {
    struct Case {
        const char* json;
        uint32_t bits;
    };
    // The bits are looked up by name, so the expected masks hold whatever index the layers have.
    // Only Default is taken to be bit 0.
    int under = Layers::Index("UnderWater"), above = Layers::Index("AboveWater");
    const Case cases[] = {{R"("Everything")", ~0u},
                          {R"("Nothing")", 0u},
                          {R"(["Default", "UnderWater"])", 1u | (1u << under)},
                          {R"([])", 0u}};
    for (const Case& c : cases) {
        AssetFile ctx("camera.json");
        LayerMask mask;
        Codec<LayerMask>::Read(Json::parse(c.json), mask, ctx);
        EXPECT_EQ(mask.bits, c.bits) << c.json;
        LayerMask again;
        // The written form is not compared with the source text, only read back, since two
        // spellings can mean one mask: "Nothing" and [] both give 0.
        Codec<LayerMask>::Read(Json(Codec<LayerMask>::Write(mask)), again, ctx);
        EXPECT_EQ(again, mask) << c.json;
    }
    EXPECT_FALSE(LayerMask::Everything().Without("AboveWater").Contains(above));
    EXPECT_TRUE(LayerMask::Everything().Without("AboveWater").Contains(under));
    AssetFile ctx("camera.json");
    LayerMask mask;
    // A list entry must be a name, so a number is refused, and an unknown bare word throws instead
    // of reading as an empty mask.
    EXPECT_THROW(Codec<LayerMask>::Read(Json::parse("[3]"), mask, ctx), ContentError);
    EXPECT_THROW(Codec<LayerMask>::Read(Json::parse("\"Some\""), mask, ctx), ContentError);
}

// A real frame loop: the target moves in an every-frame moment and the brain follows in the
// same frame, after every after-all-updates moment.
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};
    void Update() override { gameObject()->SetPosition(gameObject()->position() + velocity * Time::deltaTime); }
};

class VirtualCameraTest : public test::SceneTest {
protected:
    void SetUp() override {
        target = scene().CreateObject("Target");
        mover = target->AddComponent<Mover>();
        GameObject* camObject = scene().CreateObject("Camera");
        camera = camObject->AddComponent<Camera>();
        brain = camObject->AddComponent<CameraBrain>();
    }
    // Zero damping lets a test expect exact positions after a single frame. The damping test turns
    // zDamping back on for itself.
    VirtualCamera* AddVcam(const char* name, int priority) {
        auto* v = scene().CreateObject(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->follow = target;
        v->lookAt = target;
        v->body.xDamping = v->body.yDamping = v->body.zDamping = 0;
        return v;
    }
    GameObject* target = nullptr;
    Mover* mover = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, RigidBodyKeepsTheOffsetInTheTargetsHeadingAndLooksAtIt) {
    VirtualCamera* v = AddVcam("Follow", 10);
    v->body.followOffset = {0, 2, -6};
    v->lens.fieldOfView = 89.89f;
    target->SetEulerAngles({20, 90, 0});  // pitch must not tilt the offset, the heading turns it
    Frames(1);
    GameObject* cam = camera->gameObject();
    // A heading of 90 degrees turns +z into +x, so the 6 behind the target becomes x = -6 while
    // the height of 2 stays. Had the pitch of 20 been applied too, the height would differ.
    EXPECT_NEAR(glm::distance(cam->position(), glm::vec3(-6, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(-cam->position())), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 89.89f);
    v->aim.trackedObjectOffset = {0, 0, 3};  // in the target's own frame, its pitch included
    Frames(1);
    // The target stands at the origin, so its rotated offset is already the world point to look
    // at.
    glm::vec3 looked = target->rotation() * glm::vec3(0, 0, 3) - cam->position();
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(looked)), 1.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, DampingClosesMostOfTheGapInItsTime) {
    VirtualCamera* v = AddVcam("Follow", 10);
    v->body.followOffset = {0, 0, -5};
    v->body.zDamping = 1.0f;
    Frames(1);  // the first update jumps straight to the target
    EXPECT_NEAR(camera->gameObject()->position().z, -5.0f, 1e-4f);
    target->SetPosition({0, 0, 10});
    Frames(1);
    float z = camera->gameObject()->position().z;
    // The camera has to go from -5 to 5, so these bounds ask for some movement in the first frame,
    // but less than half of the gap of 10.
    EXPECT_GT(z, -5.0f);
    EXPECT_LT(z, 0.0f);  // only part of the way
    Frames(59);          // a second in all
    // The goal is 10 - 5 = 5. The tolerance of 0.2 allows at most 2 percent of the gap to be left
    // after the damping time.
    EXPECT_NEAR(camera->gameObject()->position().z, 5.0f, 0.2f);
    // The axis without damping follows at once: a sideways move is matched the same frame.
    target->SetPosition({3, 0, 10});
    Frames(1);
    EXPECT_NEAR(camera->gameObject()->position().x, 3.0f, 1e-3f);
    // Scaled time stopped: nothing moves.
    Time::timeScale = 0;
    // The target moves after the clock has stopped, which opens a new gap. Without one, a camera
    // standing still would prove nothing.
    target->SetPosition({3, 0, 20});
    float before = camera->gameObject()->position().z;
    Frames(5);
    EXPECT_FLOAT_EQ(camera->gameObject()->position().z, before);
}

TEST_F(VirtualCameraTest, TheBrainFollowsTheTargetInTheSameFrame) {
    AddVcam("Follow", 10)->body.followOffset = {0, 0, -4};
    mover->velocity = {0, 0, 6};
    Frames(30);
    // At 60 frames a second the target moves 6 / 60 = 0.1 each frame. A brain that ran before the
    // Mover would trail by that much, far beyond the tolerance.
    EXPECT_NEAR(camera->gameObject()->position().z, target->position().z - 4.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, TheLiveCameraHasTheHighestPriorityAndTiesGoToTheNewest) {
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    VirtualCamera* low = AddVcam("Low", 5);
    VirtualCamera* high = AddVcam("High", 20);
    // No frame runs between adding a camera and asking, so the answer has to reflect the cameras
    // as they are at the call.
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    VirtualCamera* tie = AddVcam("Tie", 20);
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
    tie->SetEnabled(false);
    high->gameObject()->SetActive(false);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    low->lens.fieldOfView = 33;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 33.0f);
}

TEST_F(VirtualCameraTest, ABlendMovesSmoothlyFromOneLiveCameraToTheNext) {
    brain->blendTime = 1.0f;
    VirtualCamera* a = AddVcam("A", 10);
    a->body.followOffset = {0, 0, -10};
    Frames(1);  // the first live camera is a cut
    EXPECT_NEAR(camera->gameObject()->position().z, -10.0f, 1e-4f);
    VirtualCamera* b = AddVcam("B", 20);
    b->body.followOffset = {0, 0, 10};
    // Half of the blend time. The wide bounds admit many easing curves, but rule out both a cut,
    // which would be at 10, and a blend that has not begun, at -10.
    Frames(30);
    float mid = camera->gameObject()->position().z;
    EXPECT_GT(mid, -9.0f);
    EXPECT_LT(mid, 9.0f);
    // With the 30 before, this makes 61 frames, one more than the blend needs, so rounding in the
    // summed frame times cannot leave it unfinished.
    Frames(31);
    EXPECT_NEAR(camera->gameObject()->position().z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace tt
