// TestScene: the set-up the platform tests share. Making one resets the clocks, clears the
// service journal, makes a fresh scene the active one and plugs in an optional frame host;
// dropping it unplugs the host and shuts the runtime down, so no test sees another's scene.
//   class MomentsTest : public SceneTest {};       // a fixture with scene() and Frames()
//   TestScene world("ui-test", &host);             // or held where the host must live first
// Depends on: core.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace tt::test {

class TestScene {
public:
    explicit TestScene(std::string name = "test", RuntimeHost* host = nullptr) : host_(host) {
        Time::Reset();
        Journal::Clear();
        Runtime::SetActiveScene(std::make_unique<Scene>(std::move(name), 0));
        if (host_) Runtime::SetHost(host_);
    }
    ~TestScene() {
        if (host_) Runtime::SetHost(nullptr);
        Runtime::Shutdown();
    }
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    Scene& scene() const { return *Runtime::ActiveScene(); }
    // Runs `n` frames of `seconds` each.
    void Frames(int n, float seconds = 1.0f / 60.0f) const {
        for (int i = 0; i < n; ++i) Runtime::Frame(seconds);
    }
    // A fresh scene in place of the active one, as a scene load leaves it.
    Scene& Replace(std::string name) const {
        Runtime::SetActiveScene(std::make_unique<Scene>(std::move(name), 0));
        return scene();
    }

private:
    RuntimeHost* host_;
};

// A GoogleTest fixture around one TestScene.
class SceneTest : public ::testing::Test {
protected:
    Scene& scene() const { return world_.scene(); }
    void Frames(int n, float seconds = 1.0f / 60.0f) const { world_.Frames(n, seconds); }
    Scene& Replace(std::string name) const { return world_.Replace(std::move(name)); }

private:
    TestScene world_;
};

}  // namespace tt::test
