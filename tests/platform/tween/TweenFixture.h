// A small live scene driven by real frames, for the tween tests. Frames are 0.125 s so that
// sums of frame times are exact and loop ends fall on frame ends.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "tests/support/TestScene.h"

namespace tt {

class TweenFixture : public test::SceneTest {
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        Random::Seed(7);
        Tweens::SetDefaultEase(Ease::OutQuad);
    }
    void TearDown() override { Tweens::SetDefaultEase(Ease::OutQuad); }
    // Runs frames until `seconds` of scaled time have passed.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Runtime::Frame(kFrame);
    }
    GameObject* Object(const char* name = "Target") { return scene().CreateObject(name); }
    size_t ActiveTweens() { return scene().Service<TweenService>().activeCount(); }
};

}  // namespace tt
