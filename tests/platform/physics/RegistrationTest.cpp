// Content names the physics kinds and their fields; a bad value is reported where it is.
#include <gtest/gtest.h>

#include "platform/content/ComponentTypes.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/SphereCollider.h"

namespace tt::test {
namespace {

// Resolves object paths among the top-level objects of one scene.
struct SceneContext : LoadContext {
    explicit SceneContext(Scene& s) : scene(s) {}
    Scene& scene;
    // Kept as a member because file() returns a reference to it.
    std::string name = "levels/Level1.json";
    const std::string& file() const override { return name; }
    GameObject* ResolveObject(std::string_view objectPath) override { return scene.Find(objectPath); }
};

// Follows the content path: look the kind up by name, add it to the object, then fill its fields
// from JSON. The component is added before reading, so a ContentError leaves this function after
// add has already run.
Component* Build(Scene& scene, GameObject& o, const std::string& type, const char* json) {
    const ComponentType* kind = ComponentTypes::Find(type);
    EXPECT_NE(kind, nullptr) << type;
    // EXPECT_NE records the failure but carries on, and ASSERT macros need a void function, so
    // this return prevents the null dereference.
    if (!kind) return nullptr;
    Component* c = kind->add(o);
    SceneContext ctx(scene);
    // Reported error paths start with this prefix, followed by the field name and, for lists, the
    // index.
    ctx.path = "/objects/0/components/0";
    ReadFields(*kind->fields, Json::parse(json), c, ctx);
    return c;
}

TEST(PhysicsRegistration, ContentBuildsEachKindByName) {
    // Must precede Build, which finds kinds by name; each test calls it so that it can run alone.
    RegisterPhysicsTypes();
    Scene scene("test", 0);
    GameObject* mermaid = scene.CreateObject("Mermaid");
    auto* body = dynamic_cast<CapsuleCollider*>(
        Build(scene, *mermaid, "CapsuleCollider", R"({"radius": 0.3, "height": 1.6, "direction": "Z", "center": [0, 1, 0]})"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->direction, CapsuleAxis::Z);
    EXPECT_EQ(body->center, glm::vec3(0, 1, 0));

    GameObject* pearl = scene.CreateObject("Pearl");
    auto* volume = dynamic_cast<SphereCollider*>(Build(scene, *pearl, "SphereCollider", R"({"radius": 2, "isTrigger": true})"));
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_NE(dynamic_cast<BoxCollider*>(Build(scene, *pearl, "BoxCollider", R"({"size": [1, 2, 3]})")), nullptr);

    GameObject* netObject = scene.CreateObject("Net");
    auto* net = dynamic_cast<Cloth*>(
        Build(scene, *netObject, "Cloth", R"({"size": [4, 3], "columns": 12, "capsuleColliders": ["Mermaid"]})"));
    ASSERT_NE(net, nullptr);
    // Stops the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(net->capsuleColliders.size(), 1u);
    // The content names an object, yet the list holds that object's capsule, so Mermaid needs her
    // collider before the net is built.
    EXPECT_EQ(net->capsuleColliders[0].Get(), body);
}

TEST(PhysicsRegistration, BadValuesNameTheirPlace) {
    RegisterPhysicsTypes();
    Scene scene("test", 0);
    GameObject* o = scene.CreateObject("Hook");
    scene.CreateObject("Rock");  // has no capsule
    // "W" has the right JSON type but is no valid axis; "big" has the wrong type. Both must be
    // reported at the field itself.
    for (auto [json, where] : {std::pair{R"({"direction": "W"})", "/objects/0/components/0/direction"},
                               std::pair{R"({"radius": "big"})", "/objects/0/components/0/radius"}}) {
        try {
            Build(scene, *o, "CapsuleCollider", json);
            // Reached only if Build did not throw; it records a failure and lets the next case
            // run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), where) << e.what();
        }
    }
    try {
        Build(scene, *o, "Cloth", R"({"capsuleColliders": ["Rock"]})");
        ADD_FAILURE() << "accepted a net colliding with an object without a capsule";
    } catch (const ContentError& e) {
        // Rock is found by name but has no capsule, so the error points at entry 0 rather than at
        // the whole list.
        EXPECT_EQ(e.jsonPath(), "/objects/0/components/0/capsuleColliders/0") << e.what();
    }
}

}  // namespace
}  // namespace tt::test
