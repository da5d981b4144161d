// Objects, transforms, lookups, deferred destruction and handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;

// Tests the scene's object tree from the outside: destruction that is requested now and applied at
// the end of a frame or by ApplyDestroys, handles that turn false once their target is gone,
// component searches, sibling order, and transforms passed down from parents. Recorder components
// append object.moment strings to the list behind Moments(), and tests that check destruction
// order clear that list just before the step they measure. Marker does nothing itself, so the
// searches can use it as a target.
class Marker : public Component {};

// Each axis must agree within 0.0001, because rotated and rescaled positions come out of float
// arithmetic and rarely match exactly.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class HierarchyTest : public SceneTest {
protected:
    // The list is shared between tests, so entries left by an earlier one would break the exact
    // matches here.
    void SetUp() override { Moments().clear(); }
};

TEST_F(HierarchyTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = scene().CreateObject("P");
    GameObject* child = scene().CreateObject("C", parent);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    Handle<GameObject> parentHandle(parent), childHandle(child);
    // Gets the first-frame moments over with, so that after the clear only destruction can add
    // entries.
    Runtime::Frame(0.02f);
    Moments().clear();

    scene().Destroy(parent);
    // Still whole for the rest of the frame.
    EXPECT_TRUE(parentHandle);
    EXPECT_EQ(parent->Find("C"), child);
    EXPECT_EQ(scene().Find("P/C"), child);

    // Applied directly instead of through a frame, which keeps update moments out of the list
    // checked below.
    scene().ApplyDestroys();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(scene().Find("P"), nullptr);
    // The child is finished completely before its parent, and each object is disabled before it is
    // destroyed.
    EXPECT_THAT(Moments(), ElementsAre("C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"));
}

TEST_F(HierarchyTest, DestroyedComponentLeavesItsObject) {
    GameObject* o = scene().CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    o->AddComponent<Marker>();
    Handle<Recorder> h(r);
    Runtime::Frame(0.02f);
    scene().Destroy(r);
    scene().Destroy(r);  // twice is once
    // Unlike an object, which Find still returns until destruction is applied, a component drops
    // out of lookups as soon as the request is made.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
    Moments().clear();
    // This frame is long enough for a physics step, yet the recorder gets no update in it, only
    // its two closing moments.
    Runtime::Frame(0.02f);
    EXPECT_FALSE(h);
    EXPECT_THAT(Moments(), ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(HierarchyTest, DestroyRequestedDuringDestroyMomentsIsApplied) {
    // Asks for another destruction while destructions are already being applied, so the queue
    // grows during its own processing.
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            if (next) scene().Destroy(next);
        }
    };
    GameObject* a = scene().CreateObject("A");
    GameObject* b = scene().CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    Handle<GameObject> hb(b);
    scene().Destroy(a);
    // A single call must take both: A's OnDestroy queues B, and B has to be gone before the call
    // returns.
    scene().ApplyDestroys();
    EXPECT_FALSE(hb);
    EXPECT_TRUE(scene().roots().empty());
}

// Each newcomer takes over Instance in Awake, so the last one created holds it.
struct Latest : Component {
    static inline Handle<Latest> Instance;
    void Awake() override { RegisterLatest(Instance, this); }
};
// A newcomer takes Instance only if no live holder exists. The static handle outlasts a scene, so
// it must read false once its holder is destroyed.
struct First : Component {
    static inline Handle<First> Instance;
    void Awake() override { RegisterIfNone(Instance, this); }
};

TEST_F(HierarchyTest, InstancePoliciesAcrossSceneReload) {
    // Awake runs inside AddComponent on an active object, so the handles are settled without
    // running a frame.
    auto* l1 = scene().CreateObject("L1")->AddComponent<Latest>();
    auto* l2 = scene().CreateObject("L2")->AddComponent<Latest>();
    auto* f1 = scene().CreateObject("F1")->AddComponent<First>();
    scene().CreateObject("F2")->AddComponent<First>();
    EXPECT_EQ(Latest::Instance.Get(), l2);
    EXPECT_NE(Latest::Instance.Get(), l1);
    EXPECT_EQ(First::Instance.Get(), f1);

    // A new scene: the old holders are gone, so "only when none is live" takes the newcomer.
    Replace("again");
    EXPECT_FALSE(Latest::Instance);
    EXPECT_FALSE(First::Instance);
    auto* f3 = scene().CreateObject("F3")->AddComponent<First>();
    EXPECT_EQ(First::Instance.Get(), f3);
}

TEST_F(HierarchyTest, ComponentLookupsWalkChildrenDepthFirstAndParentsUpward) {
    GameObject* root = scene().CreateObject("Root");
    GameObject* a = scene().CreateObject("A", root);
    GameObject* a1 = scene().CreateObject("A1", a);
    GameObject* b = scene().CreateObject("B", root);
    auto* m1 = a1->AddComponent<Marker>();
    auto* m2 = b->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m1) << "depth-first: A's subtree before B";
    // The upward search begins at the object itself, so a component on the starting object wins
    // over its ancestors.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), m1);
    b->AddComponent<Recorder>();
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());

    // A1's own flag is untouched, but an inactive ancestor is enough to hide its marker from
    // searches that do not ask for inactive objects.
    a->SetActive(false);
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(m2)) << "only active objects by default";
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(true), ElementsAre(m1, m2));
    EXPECT_EQ(scene().FindFirst<Marker>(), m2);
    EXPECT_EQ(scene().FindFirst<Marker>(true), m1);
}

TEST_F(HierarchyTest, SiblingOrderAndReparenting) {
    GameObject* p = scene().CreateObject("P");
    GameObject* a = scene().CreateObject("A", p);
    GameObject* b = scene().CreateObject("B", p);
    GameObject* c = scene().CreateObject("C", p);
    // The order A, B, C becomes B, C, A, so A moves from index 0 to index 2.
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(a->GetSiblingIndex(), 2u);

    GameObject* q = scene().CreateObject("Q");
    q->SetLocalPosition({10, 0, 0});
    q->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({1, 2, 3});
    // Keeping the world position means solving for the local one under Q: (1 - 10) / 2 = -4.5, 2 /
    // 2 = 1 and 3 / 2 = 1.5.
    c->SetParent(q, true);
    EXPECT_TRUE(Near(c->position(), {1, 2, 3})) << "world placement kept";
    EXPECT_TRUE(Near(c->localPosition(), {-4.5f, 1, 1.5f}));
    // P sits at the origin unscaled, so the kept local numbers are also the new world position.
    c->SetParent(p, false);
    EXPECT_TRUE(Near(c->position(), {-4.5f, 1, 1.5f})) << "local placement kept";
    EXPECT_EQ(c->Path(), "P/C");

    c->SetParent(c);  // an object is never its own ancestor
    b->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    p->SetParent(c);  // nor its descendant's child
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(HierarchyTest, WorldTransformsFollowParentsAndEulerRoundTrips) {
    GameObject* p = scene().CreateObject("P");
    GameObject* c = scene().CreateObject("C", p);
    c->SetLocalPosition({0, 0, 1});
    p->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(c->position(), {1, 0, 0}));
    // The earlier position read may have cached the child's matrix, so moving only the parent must
    // still invalidate it.
    p->SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(c->position(), {1, 5, 0})) << "cached world matrix refreshed after the parent moved";
    // Sets a world position: under a parent at (0, 5, 0) the local one must become (0, -5, 0),
    // which the yaw leaves unchanged.
    c->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(c->position(), {0, 0, 0}));

    struct Case {
        glm::vec3 euler;
    };
    for (Case k : {Case{{10, 20, 30}}, Case{{350, 0, 0}}, Case{{0, 270, 45}}, Case{{80, 200, 10}}}) {
        GameObject* o = scene().CreateObject("E");
        o->SetLocalEulerAngles(k.euler);
        // The angles read back may differ from those set and still describe the same turn, so the
        // check compares rotations, not angles.
        o->SetLocalEulerAngles(o->localEulerAngles());
        GameObject* ref = scene().CreateObject("R");
        ref->SetLocalEulerAngles(k.euler);
        // A quaternion and its negation are the same rotation, so a dot product of 1 or -1 counts
        // as equal.
        EXPECT_NEAR(std::abs(glm::dot(o->localRotation(), ref->localRotation())), 1.0f, 1e-4f)
            << k.euler.x << "," << k.euler.y << "," << k.euler.z;
    }
    GameObject* y = scene().CreateObject("Y");
    y->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(y->forward(), {1, 0, 0})) << "yaw 90 turns +Z to +X";
}

}  // namespace
}  // namespace tt::test
