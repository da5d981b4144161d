// A running scene with one physics step per frame, a mover with a capsule (the mermaid's
// body), and a component that writes down every trigger and contact moment it gets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestScene.h"

namespace tt::test {

// Writes "Begin Box/Obstacle": the moment, the other object's name (or "gone") and the tag.
struct ContactLog : Component {
    std::vector<std::string> lines;
    void Write(const char* moment, const Contact& c) {
        lines.push_back(std::string(moment) + " " + (c.otherObject ? c.otherObject->name : "gone") + "/" + c.otherTag);
    }
    void OnTriggerEnter(const Contact& c) override { Write("Enter", c); }
    void OnContactBegin(const Contact& c) override { Write("Begin", c); }
    void OnContactStay(const Contact& c) override { Write("Stay", c); }
    void OnContactEnd(const Contact& c) override { Write("End", c); }
    size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsFixture : public SceneTest {
protected:
    void SetUp() override {
        mover = scene().CreateObject("Mermaid");
        mover->tag = "Player";
        capsule = mover->AddComponent<CapsuleCollider>();  // radius 0.5, 2 tall, along y
        moverLog = mover->AddComponent<ContactLog>();
        mover->SetPosition({0, 0, -10});
    }

    // One frame of exactly one physics step.
    void Step() { Runtime::Frame(Time::fixedDeltaTime); }
    void StepAt(const glm::vec3& p) {
        mover->SetPosition(p);
        Step();
    }
    GameObject* Thing(const std::string& name, const std::string& tag, const glm::vec3& at = glm::vec3(0)) {
        GameObject* o = scene().CreateObject(name);
        o->tag = tag;
        o->SetPosition(at);
        return o;
    }
    PhysicsWorld& world() { return scene().Service<PhysicsWorld>(); }

    GameObject* mover = nullptr;
    CapsuleCollider* capsule = nullptr;
    ContactLog* moverLog = nullptr;
};

}  // namespace tt::test
