// The mermaid's authored fields are read from content under their own names.
#include <gtest/gtest.h>

#include "mermaid/MermaidController.h"
#include "mermaid/RegisterMermaid.h"
#include "mermaid/TailPickup.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Template.h"
#include "platform/path/RegisterPath.h"

namespace tt::test {
namespace {

// The three registrations come before instantiation because the template names its component types
// by string, and those names must already be known when the objects are built.
TEST(MermaidContentTest, AuthoredFieldsAreReadByName) {
    RegisterAnimationTypes();
    RegisterPathTypes();
    RegisterMermaidTypes();
    // The template below holds no TailPickup, so its registration is checked by direct lookup.
    ASSERT_NE(ComponentTypes::Find("TailPickup"), nullptr);
    // References are paths that start with the root's own name, as in "Mermaid/Model/Tail". The
    // key "bubblesPartiles" fills the member bubbleParticles, so content depends on that exact
    // spelling.
    Template mermaidTemplate{"mermaid.json", Json::parse(R"({
        "name": "Mermaid",
        "components": [
          {"type": "PathFollower"},
          {"type": "MermaidController", "speed": 20, "xSpeed": 10, "xOffsetLimit": [-5, 6], "rushSpeed": 50,
           "obstacleSpeed": 1, "tailStartLength": 0.8, "mermaidModel": "Mermaid/Model",
           "tailCountPos": "Mermaid/TailCount", "FinishTarget": "Mermaid/Model/Tail",
           "bubblesPartiles": "Mermaid/Bubbles", "armsRig": "Mermaid/Model"}],
        "children": [
          {"name": "Model", "components": [{"type": "ArmRig"}],
           "children": [{"name": "Tail", "components": [{"type": "TailChainAnimator"}]}]},
          {"name": "TailCount"}, {"name": "Bubbles"}]
    })")};
    Scene scene("content", 0);
    GameObject* o = InstantiateIn(scene, mermaidTemplate, nullptr);
    auto* m = o->GetComponent<MermaidController>();
    ASSERT_NE(m, nullptr);
    // The speed, rush speed, obstacle speed and tail length differ from the 18, 45, 0 and 0.6 a
    // mermaid built in code has, so a key that was skipped would show.
    EXPECT_FLOAT_EQ(m->speed, 20);
    EXPECT_FLOAT_EQ(m->xSpeed, 10);
    EXPECT_EQ(m->xOffsetLimit, glm::vec2(-5, 6));
    EXPECT_FLOAT_EQ(m->rushSpeed, 50);
    EXPECT_FLOAT_EQ(m->obstacleSpeed, 1);
    EXPECT_FLOAT_EQ(m->tailStartLength, 0.8f);
    // Find takes a path relative to the object it is called on, so the leading "Mermaid/" is
    // dropped here.
    EXPECT_EQ(m->mermaidModel.Get(), o->Find("Model"));
    EXPECT_EQ(m->tailCountPos.Get(), o->Find("TailCount"));
    EXPECT_EQ(m->FinishTarget.Get(), o->Find("Model/Tail"));
    EXPECT_EQ(m->bubbleParticles.Get(), o->Find("Bubbles"));
    // The content names only an object; the field's type picks the ArmRig component on it.
    EXPECT_EQ(m->armsRig.Get(), o->Find("Model")->GetComponent<ArmRig>());
}

}  // namespace
}  // namespace tt::test
