// The follower in a running scene: steady speed, the offset across the path, the switches,
// the stop at the end, and path events passed in order.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/path/PathFollower.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                             << b.y << ", " << b.z << ")";
}

class PathFollowerTest : public SceneTest {
protected:
    void SetUp() override {
        path = scene().CreateObject("Path")->AddComponent<PathSpline>();
        path->points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};  // straight along +z, 100 long
        mover = scene().CreateObject("Mermaid");
        follower = mover->AddComponent<PathFollower>();
        follower->speed = 10;
        follower->SetPath(path);
    }
    // An operation that writes down its name and caller.
    void Recording(const std::string& name) {
        Operations::Register(name, [this, name](GameObject* origin, const OperationArgs&) {
            calls.push_back(name);
            origins.push_back(origin);
        });
    }

    PathSpline* path = nullptr;
    GameObject* mover = nullptr;
    PathFollower* follower = nullptr;
    std::vector<std::string> calls;
    std::vector<GameObject*> origins;
};

TEST_F(PathFollowerTest, MovesAtFollowSpeedFacingAlongThePathAndStopsAtTheEnd) {
    Frames(60);
    EXPECT_NEAR(follower->distance(), 10, 1e-3f);
    ExpectNear(mover->position(), {0, 0, 10});
    ExpectNear(mover->forward(), {0, 0, 1});

    follower->speed = 45;  // a change of speed applies from the next frame
    Frames(60);
    EXPECT_NEAR(follower->distance(), 55, 1e-2f);
    EXPECT_NEAR(follower->fraction(), 0.55f, 1e-4f);
    EXPECT_FALSE(follower->reachedEnd());

    Frames(120);
    EXPECT_TRUE(follower->reachedEnd());
    EXPECT_NEAR(follower->distance(), 100, 1e-3f);
    ExpectNear(mover->position(), {0, 0, 100});
}

TEST_F(PathFollowerTest, MotionOffsetShiftsAcrossThePathInItsFrame) {
    // A path heading +x: its right is -z, its up is +y.
    path->points = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    follower->SetPath(path);
    follower->motionOffset = {2, 1};
    Frames(30);
    ExpectNear(mover->position(), {5, 1, -2});
    ExpectNear(mover->forward(), {1, 0, 0});
    ExpectNear(mover->right(), {0, 0, -1});

    follower->speed = 0;  // standing still while pushing: the offset still follows steering
    follower->motionOffset.x = -3;
    Frames(1);
    ExpectNear(mover->position(), {5, 1, 3});
}

TEST_F(PathFollowerTest, FollowFlagAndEnabledFlagBothStopIt) {
    follower->follow = false;
    Frames(30);
    EXPECT_EQ(follower->distance(), 0);
    follower->follow = true;
    follower->SetEnabled(false);
    Frames(30);
    EXPECT_EQ(follower->distance(), 0);
    mover->SetPosition({7, 7, 7});  // while stopped the object is free to move by other means
    follower->SetEnabled(true);
    Frames(6);
    EXPECT_NEAR(follower->distance(), 1, 1e-3f);
    ExpectNear(mover->position(), {0, 0, 1});
}

TEST_F(PathFollowerTest, StartPositionIsAFractionOfThePath) {
    follower->SetStartPosition(0.25f);
    EXPECT_NEAR(follower->distance(), 25, 1e-3f);
    Frames(6);
    ExpectNear(mover->position(), {0, 0, 26});
}

TEST_F(PathFollowerTest, EventsFireOnceEachInOrderWithTheFollowerAsCaller) {
    for (auto name : {"A", "B", "C", "AtStart", "Behind"}) Recording(name);
    path->events = {{0.30f, -1, {"C"}}, {-1, 1.5f, {"A"}}, {-1, 2.0f, {"B"}}, {-1, 90, {"Behind"}}};
    Frames(6);  // 1 unit
    EXPECT_TRUE(calls.empty());
    follower->speed = 120;  // 2 units per frame: A and B are passed in one frame
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    Frames(20);  // past 30: C, once
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(origins.front(), mover);

    // Starting again further on: events behind the start count as passed, one at the start fires.
    calls.clear();
    path->events.push_back({0.5f, -1, {"AtStart"}});
    follower->speed = 10;
    follower->SetStartPosition(0.5f);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"AtStart"}));
    Frames(600);
    EXPECT_EQ(calls, (std::vector<std::string>{"AtStart", "Behind"})) << "an event is not repeated at the end";
}

TEST_F(PathFollowerTest, EventAtTheEndFiresWhenTheFollowerStopsThere) {
    Recording("Arrived");
    path->events = {{1.0f, -1, {"Arrived"}}};
    follower->speed = 1000;
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"Arrived"}));
}

TEST_F(PathFollowerTest, AnEventThatRestartsTheFollowerEndsThatPass) {
    Recording("Later");
    Operations::Register("Back", [this](GameObject*, const OperationArgs&) {
        calls.push_back("Back");
        follower->SetStartPosition(0);
    });
    path->events = {{-1, 1, {"Back"}}, {-1, 1.5f, {"Later"}}};
    follower->speed = 120;
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Back"}));
    EXPECT_EQ(follower->distance(), 0);
}

}  // namespace
}  // namespace tt::test
