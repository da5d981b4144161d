// MermaidFixture: a game scene cut down to what the mermaid meets: a level manager, a level root
// with its path (a straight 100-unit path whose second-to-last control point is 80 units from
// the start), an audio manager with the rush sound, and the mermaid herself with a path
// follower, a capsule body, a model with an animation player and a three-bone tail. The touch
// axis reads `axis`.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/LevelManager.h"
#include "game/LevelPrefab.h"
#include "mermaid/MermaidController.h"
#include "mermaid/TailPickup.h"
#include "platform/content/Assets.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "presentation/AudioManager.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {

inline const std::vector<glm::vec3> kStraightPath = {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}, {0, 0, 100}};
inline const glm::vec3 kPathPlace{5, 0, 10};  // where the path object stands; its points are local

class MermaidFixture : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        realAxis_ = MermaidController::ReadTouchAxis;
        MermaidController::ReadTouchAxis = [this] { return axis; };
    }
    void TearDown() override {
        MermaidController::ReadTouchAxis = realAxis_;
        GameTestScene::TearDown();
    }
    std::function<float()> realAxis_;  // the input layer's axis, put back after the test

    // Builds the scene; `withLevel` false leaves out the level root and its path.
    void Build(const std::vector<glm::vec3>& points = kStraightPath, bool withLevel = true) {
        GameWorld world(scene());
        world.SoundTable({"FeverMode"}, GameWorld::SilentClip(1000)).LevelManager();
        manager = world.levels;
        path = nullptr;
        if (withLevel) {
            GameObject* level = scene().CreateObject("Level");
            GameObject* pathObject = scene().CreateObject("Path", level);
            pathObject->SetPosition(kPathPlace);
            path = pathObject->AddComponent<PathSpline>();
            path->points = points;
            level->AddComponent<LevelPrefab>();  // takes the scene's first path at creation
        }

        GameObject* body = scene().CreateObject("Mermaid");
        body->tag = "Player";
        body->SetPosition({30, 5, 7});  // anywhere but the path's start
        follower = body->AddComponent<PathFollower>();
        body->AddComponent<CapsuleCollider>();
        mermaid = body->AddComponent<MermaidController>();
        GameObject* model = scene().CreateObject("Model", body);
        player = model->AddComponent<AnimationPlayer>();
        auto death = std::make_shared<AnimationClip>();
        death->name = "Swim death";
        death->length = 2.0f;
        player->AddClip(death);
        GameObject* tailRoot = scene().CreateObject("Tail", model);
        GameObject* bone = tailRoot;
        for (int i = 0; i < 3; ++i) {
            bone = scene().CreateObject("Bone" + std::to_string(i), bone);
            bone->SetLocalPosition({0, 0, -0.5f});
        }
        tail = tailRoot->AddComponent<TailChainAnimator>();
        tail->useLengthCurve = true;  // the mermaid switches it off whenever she sets the length
        mermaid->mermaidModel = model;
    }

    // A trigger volume with a tag, standing at a world position.
    GameObject* Volume(const std::string& name, const std::string& tag, const glm::vec3& at) {
        GameObject* o = scene().CreateObject(name);
        o->tag = tag;
        o->SetPosition(at);
        o->AddComponent<SphereCollider>()->isTrigger = true;
        return o;
    }
    GameObject* Pickup(const glm::vec3& at) {
        GameObject* o = Volume("TailPickup", "TailPickup", at);
        o->AddComponent<TailPickup>();
        return o;
    }
    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(Time::fixedDeltaTime);
    }
    size_t Count(const char* channel, const std::string& key, const std::string& value) {
        size_t n = 0;
        for (auto& r : Journal::Channel(channel))
            if (r.contains(key) && r[key] == value) ++n;
        return n;
    }
    bool Logged(const std::string& text) {
        for (auto& line : Log::Lines())
            if (line.text == text) return true;
        return false;
    }
    glm::vec3 ControlPoint(size_t i) const { return path->ControlPoint(i); }

    float axis = 0.0f;  // what the touch axis reads this frame
    LevelManager* manager = nullptr;
    PathSpline* path = nullptr;
    PathFollower* follower = nullptr;
    MermaidController* mermaid = nullptr;
    AnimationPlayer* player = nullptr;
    TailChainAnimator* tail = nullptr;
};

}  // namespace tt::test
