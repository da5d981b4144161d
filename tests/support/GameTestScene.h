// GameTestScene: a fixture for game components: a fresh data directory and preference store, a
// silent audio device, an active scene, and helpers to run frames.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/content/Assets.h"
#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"

namespace tt::test {

class GameTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Journal::Clear();
        dataDir = std::filesystem::temp_directory_path() /
                  ("tt-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        DataDirectory::SetRoot(dataDir);
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        AudioDevice::Open(AudioDevice::Mode::Null);
        Runtime::SetActiveScene(std::make_unique<Scene>("test", 0));
    }
    void TearDown() override {
        Runtime::Shutdown();
        AudioDevice::Close();
        PreferenceStore::Close();
        std::filesystem::remove_all(dataDir);
    }
    Scene& scene() { return *Runtime::ActiveScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(1.0f / 60.0f);
    }
    // A new empty scene in place of the current one (a scene load).
    void ReloadEmpty() { Runtime::SetActiveScene(std::make_unique<Scene>("test", 0)); }

    std::filesystem::path dataDir;
};

}  // namespace tt::test
