// A live scene for animation tests: objects made in code, frames driven through the runtime,
// clips parsed from inline JSON (the scene set-up and frames come from SceneTest), and vector comparisons with a tolerance.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestScene.h"

namespace tt::test {

class AnimationTestScene : public SceneTest {
protected:
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, glm::vec3 localPosition = glm::vec3(0.0f)) {
        GameObject* o = scene().CreateObject(name, parent);
        o->SetLocalPosition(localPosition);
        return o;
    }
    static std::shared_ptr<AnimationClip> Clip(const std::string& json, const std::string& file = "clips/test.json") {
        return ParseAnimationClip(Json::parse(json), file);
    }
};

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// The angle in degrees between two rotations.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace tt::test
