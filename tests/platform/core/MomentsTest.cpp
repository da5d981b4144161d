// The order of component moments within a frame and across activation changes.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;

// Pins down when components receive their moments. Awake and OnEnable arrive as soon as a
// component is added to an active object; a frame then delivers Start, FixedUpdate, Update and
// LateUpdate, each reaching all its takers before the next begins. Recorder components write to
// the shared Moments() list, which is emptied before every test and usually again just before the
// frame being checked. Frame() advances 0.02 s, one physics step, while the last test picks its
// own frame lengths to check how steps accrue.
class MomentsTest : public SceneTest {
protected:
    void SetUp() override { Moments().clear(); }
    // A frame long enough for exactly one physics step.
    void Frame() { Frames(1, 0.02f); }
};

TEST_F(MomentsTest, FirstFrameRunsInTheDocumentedOrder) {
    scene().CreateObject("A")->AddComponent<Recorder>();
    EXPECT_THAT(Moments(), ElementsAre("A.Awake", "A.OnEnable"));
    Moments().clear();
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(MomentsTest, ObjectCreatedMidFrameStartsNextFrameBeforeAnyUpdate) {
    auto* spawner = scene().CreateObject("Spawner")->AddComponent<Recorder>();
    bool spawned = false;
    // The flag limits this to one spawn, as the callback runs again in the second frame. It is
    // captured by reference, so the frames must run while the test body is still active.
    spawner->onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        self.scene().CreateObject("Late")->AddComponent<Recorder>();
    };
    Frame();
    // Drops Late's Awake and OnEnable, which were recorded in the middle of the first frame.
    Moments().clear();
    Frame();
    // Late missed the start phase of the frame it was made in, so its Start leads the next frame,
    // ahead even of the older Spawner's physics step.
    EXPECT_THAT(Moments(), ElementsAre("Late.Start", "Spawner.FixedUpdate", "Late.FixedUpdate", "Spawner.Update",
                                       "Late.Update", "Spawner.LateUpdate", "Late.LateUpdate"));
}

TEST_F(MomentsTest, ComponentMadeInStartStillStartsBeforeThisFramesUpdates) {
    auto* first = scene().CreateObject("First")->AddComponent<Recorder>();
    // Second is made while starts are being delivered, so the same pass must pick it up. Its Awake
    // and OnEnable run inside First's callback, and its Start follows before any physics step.
    first->onStart = [](Recorder& self) { self.scene().CreateObject("Second")->AddComponent<Recorder>(); };
    Moments().clear();
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("First.Start", "Second.Awake", "Second.OnEnable", "Second.Start",
                                       "First.FixedUpdate", "Second.FixedUpdate", "First.Update", "Second.Update",
                                       "First.LateUpdate", "Second.LateUpdate"));
}

// Writes only its after-all-updates moment: it takes no physics step or update.
struct LateOnly : Component {
    void LateUpdate() override { Moments().push_back(gameObject()->name + ".LateUpdate"); }
};

TEST_F(MomentsTest, EachMomentReachesTheComponentsThatTakeItInCreationOrderAcrossDestruction) {
    scene().CreateObject("A")->AddComponent<Recorder>();
    scene().CreateObject("B")->AddComponent<LateOnly>();
    GameObject* c = scene().CreateObject("C");
    c->AddComponent<Recorder>();
    // Takes the Start moments out of the way, so the frames below show only the repeating ones.
    Frame();
    // Two frames in a row must give the same list, showing that the order holds from one frame to
    // the next.
    for (int frame = 0; frame < 2; ++frame) {
        Moments().clear();
        Frame();
        EXPECT_THAT(Moments(), ElementsAre("A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate",
                                           "B.LateUpdate", "C.LateUpdate"));
    }
    // C goes at the end of this frame (after B has left the lists of the moments it lacks);
    // D comes after it.
    scene().Destroy(c);
    // D is created while C still awaits destruction, so the removal of C must not disturb D's
    // place after A and B.
    scene().CreateObject("D")->AddComponent<Recorder>();
    // Absorbs C's closing moments and D's Start before the steady order is checked again.
    Frame();
    for (int frame = 0; frame < 2; ++frame) {
        Moments().clear();
        Frame();
        EXPECT_THAT(Moments(), ElementsAre("A.FixedUpdate", "D.FixedUpdate", "A.Update", "D.Update", "A.LateUpdate",
                                           "B.LateUpdate", "D.LateUpdate"));
    }
}

TEST_F(MomentsTest, DisabledObjectsGetNoMomentsUntilActivated) {
    GameObject* parent = scene().CreateObject("P");
    // Must come before the child's component is added, or Awake would already have run.
    parent->SetActive(false);
    GameObject* child = scene().CreateObject("C", parent);
    child->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Moments().empty()) << "no creation moment while inactive in the hierarchy";
    // Delivers the withheld Awake and OnEnable inside the call itself; Start still waits for the
    // next frame.
    parent->SetActive(true);
    EXPECT_THAT(Moments(), ElementsAre("C.Awake", "C.OnEnable"));
    Moments().clear();
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"));
}

TEST_F(MomentsTest, EnableAndDisableFollowTheParentsActiveFlag) {
    GameObject* parent = scene().CreateObject("P");
    GameObject* child = scene().CreateObject("C", parent);
    child->AddComponent<Recorder>();
    Frame();
    Moments().clear();
    // What counts is whether the object is active together with its ancestors. Of these five calls
    // only the first and the last change that for C, giving one OnDisable and one OnEnable.
    parent->SetActive(false);
    parent->SetActive(false);  // no change, no moment
    child->SetActive(false);   // already inactive in the hierarchy: no moment
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_THAT(Moments(), ElementsAre("C.OnDisable", "C.OnEnable"));
    Moments().clear();
    parent->SetActive(false);
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("C.OnDisable")) << "no update while inactive";
}

TEST_F(MomentsTest, DisabledComponentKeepsAwakeButGetsNoUpdatesOrStart) {
    auto* r = scene().CreateObject("A")->AddComponent<Recorder>();
    // The component was already awake, so OnDisable follows at once, while its Start is held back
    // because no frame has run yet.
    r->SetEnabled(false);
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    Moments().clear();
    // Enabling does not repeat Awake, and the held Start arrives in the first frame that finds the
    // component enabled.
    r->SetEnabled(true);
    Frame();
    EXPECT_THAT(Moments(), ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(MomentsTest, PhysicsStepsFollowAccruedTimeAndTimeScale) {
    scene().CreateObject("A")->AddComponent<Recorder>();
    // The list is not cleared during this test, so each count is a running total over all frames
    // so far.
    auto countFixed = [] {
        return std::count(Moments().begin(), Moments().end(), std::string("A.FixedUpdate"));
    };
    Runtime::Frame(0.05f);  // 2.5 steps: 2 now, the half carries over
    EXPECT_EQ(countFixed(), 2);
    Runtime::Frame(0.01f);  // the carried half completes a third
    EXPECT_EQ(countFixed(), 3);
    // The scale applies before time accrues: 0.04 * 0.5 = 0.02, exactly one more step.
    Time::timeScale = 0.5f;
    Runtime::Frame(0.04f);  // 0.02 s of game time
    EXPECT_EQ(countFixed(), 4);
    Time::timeScale = 0.0f;
    // However long the frame, 1.0 * 0 adds no game time, so the total stays at 4.
    Runtime::Frame(1.0f);
    EXPECT_EQ(countFixed(), 4) << "a paused game takes no physics step";
}

}  // namespace
}  // namespace tt::test
