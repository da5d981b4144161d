// The path component: control points in world space, rebuilding when the path moves, and the
// checks on authored path events.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/content/ComponentTypes.h"
#include "platform/core/Scene.h"
#include "platform/path/PathFollower.h"
#include "platform/path/PathSpline.h"
#include "platform/path/RegisterPath.h"

namespace tt::test {
namespace {

// Checks the path component from three sides: the curve it builds from its control points, the
// order it gives its events, and how both are read from JSON. The geometry tests use straight
// lines, so lengths and positions can be worked out by hand. The reading tests supply a small
// context that holds the file name and JSON place used in error reports and resolves object names.
// Operations have to be registered before an event that names them is read, since an unknown name
// is a content error.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                             << b.y << ", " << b.z << ")";
}

TEST(PathSpline, LocalPointsAreReportedInWorldSpace) {
    Scene scene("test", 0);
    GameObject* level = scene.CreateObject("Level");
    level->SetPosition({100, 0, 0});
    level->SetEulerAngles({0, 90, 0});  // local +z becomes world +x
    auto* path = scene.CreateObject("Path", level)->AddComponent<PathSpline>();
    path->points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    ASSERT_EQ(path->ControlPointCount(), 3u);
    // Local z of 10 is turned to world +x and added to the level's 100, which gives 110.
    ExpectNear(path->ControlPoint(1), {110, 0, 0});
    ExpectNear(path->ControlPoint(7), {120, 0, 0});  // past the end: the last one
    EXPECT_NEAR(path->Length(), 20, 1e-3f);
    // A direction must be turned by the parent but not shifted, so the level's 100 does not show
    // up here.
    ExpectNear(path->TangentAt(5), {1, 0, 0});
}

TEST(PathSpline, ChildrenAreTheControlPointsAndMovingThemReshapesThePath) {
    Scene scene("test", 0);
    GameObject* pathObject = scene.CreateObject("Path");
    // No points are set on the component, so the curve takes its shape from the child objects, in
    // child order.
    auto* path = pathObject->AddComponent<PathSpline>();
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(scene.CreateObject("Point" + std::to_string(i), pathObject));
        children.back()->SetLocalPosition({0, 0, 10.0f * static_cast<float>(i)});
    }
    EXPECT_EQ(path->ControlPointCount(), 3u);
    // Asking for the length here gets the curve built before the move below, so the next check
    // would catch a stale one.
    EXPECT_NEAR(path->Length(), 20, 1e-3f);

    children[2]->SetLocalPosition({0, 0, 30});
    EXPECT_NEAR(path->Length(), 30, 1e-3f) << "a moved control point rebuilds the curve";
    // Moving the owner carries its children along, so points and curve both rise by 5 without any
    // child being edited.
    pathObject->SetPosition({0, 5, 0});
    ExpectNear(path->PositionAt(30), {0, 5, 30});
    ExpectNear(path->ControlPoint(0), {0, 5, 0});
}

TEST(PathSpline, EventsAreOrderedByPlace) {
    Scene scene("test", 0);
    auto* path = scene.CreateObject("Path")->AddComponent<PathSpline>();
    path->points = {{0, 0, 0}, {0, 0, 100}};
    // Each event gives its place as a fraction or as a distance, and -1 marks the one not used. On
    // a path 100 long the places are 90, 20, 50 and 500.
    path->events = {{0.9f, -1, {"C"}}, {-1, 20, {"A"}}, {0.5f, -1, {"B"}}, {-1, 500, {"End"}}};
    auto ordered = path->EventsInOrder();
    ASSERT_EQ(ordered.size(), 4u);
    std::vector<std::string> names;
    // The ordered entries hold an index into the authored list, so that list keeps its own order
    // and must not be changed while the entries are in use.
    for (auto& e : ordered) names.push_back(path->events[e.index].operation.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "End"}));
    EXPECT_NEAR(ordered[1].distance, 50, 1e-3f);
    // 500 lies beyond the path and is held at 100, so a follower that stops at the end can still
    // reach the event.
    EXPECT_NEAR(ordered[3].distance, 100, 1e-3f) << "a place past the end is the end";
}

// A minimal reading context: events name no objects.
struct EventContext : LoadContext {
    std::string name = "levels/Level1.json";
    const std::string& file() const override { return name; }
    // Nothing in these cases refers to an object, so finding none is enough here.
    GameObject* ResolveObject(std::string_view) override { return nullptr; }
};

struct EventCase {
    const char* json;
    // A mistake in one field is reported at that field, while a missing or conflicting one is
    // reported at the event as a whole.
    const char* errorPath;  // empty: reads fine
    const char* errorText;  // part of the expected message
};

class PathEventContent : public ::testing::TestWithParam<EventCase> {
protected:
    static void SetUpTestSuite() {
        // Does nothing when run; it exists so that the name is known while reading. The Fly case
        // depends on its own name staying unregistered.
        Operations::Register("LevelPrefab.Accelerate", [](GameObject*, const OperationArgs&) {});
    }
};

TEST_P(PathEventContent, ReadsOrReportsWhereAndWhy) {
    EventContext ctx;
    // Stands for the place the reader has reached in a larger file. Errors in a field add the
    // field's name to it, such as /fraction.
    ctx.path = "/objects/0/components/0/events/0";
    PathEvent event;
    const EventCase& c = GetParam();
    if (std::string(c.errorPath).empty()) {
        Codec<PathEvent>::Read(Json::parse(c.json), event, ctx);
        EXPECT_EQ(event.operation.name, "LevelPrefab.Accelerate");
        return;
    }
    try {
        Codec<PathEvent>::Read(Json::parse(c.json), event, ctx);
        // Records a failure rather than throwing, so the handler below cannot take it for the
        // expected error.
        FAIL() << "accepted " << c.json;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "levels/Level1.json");
        EXPECT_EQ(e.jsonPath(), c.errorPath);
        // Only a part of the reason is compared, so its wording can change as long as the key
        // phrase stays.
        EXPECT_NE(e.reason().find(c.errorText), std::string::npos) << e.reason();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, PathEventContent,
    ::testing::Values(
        EventCase{R"({"fraction": 0.5, "operation": "LevelPrefab.Accelerate"})", "", ""},
        EventCase{R"({"distance": 120, "operation": "LevelPrefab.Accelerate"})", "", ""},
        EventCase{R"({"fraction": 0.5, "distance": 3, "operation": "LevelPrefab.Accelerate"})",
                  "/objects/0/components/0/events/0", "exactly one"},
        EventCase{R"({"operation": "LevelPrefab.Accelerate"})", "/objects/0/components/0/events/0", "exactly one"},
        EventCase{R"({"fraction": 1.5, "operation": "LevelPrefab.Accelerate"})",
                  "/objects/0/components/0/events/0/fraction", "0 to 1"},
        EventCase{R"({"distance": -4, "operation": "LevelPrefab.Accelerate"})",
                  "/objects/0/components/0/events/0/distance", "0 or more"},
        EventCase{R"({"fraction": 0.2})", "/objects/0/components/0/events/0", "operation"},
        EventCase{R"({"fraction": 0.2, "operation": "LevelPrefab.Fly"})", "/objects/0/components/0/events/0/operation",
                  "unknown operation"},
        EventCase{R"({"fraction": 0.2, "operation": "LevelPrefab.Accelerate", "when": 3})",
                  "/objects/0/components/0/events/0/when", "when"},
        EventCase{R"([0.5, "LevelPrefab.Accelerate"])", "/objects/0/components/0/events/0", "path event"}));

// Resolves object paths among the top-level objects of one scene.
struct SceneContext : EventContext {
    explicit SceneContext(Scene& s) : scene(s) {}
    // Held by reference, so the scene must outlive the context.
    Scene& scene;
    GameObject* ResolveObject(std::string_view objectPath) override { return scene.Find(objectPath); }
};

TEST(PathRegistration, ContentBuildsPathAndFollowerByName) {
    // Must come before the lookups below, which find component types by name.
    RegisterPathTypes();
    Operations::Register("LevelPrefab.LastJump", [](GameObject*, const OperationArgs&) {});
    Scene scene("test", 0);
    SceneContext ctx(scene);
    // Takes the route content takes: look the type up by name, add it to the object, then fill its
    // fields from JSON.
    auto build = [&](GameObject& o, const char* type, const char* json) {
        const ComponentType* kind = ComponentTypes::Find(type);
        // An ASSERT cannot be used here, because it returns without a value and this lambda
        // returns a component.
        EXPECT_NE(kind, nullptr) << type;
        Component* c = kind->add(o);
        ReadFields(*kind->fields, Json::parse(json), c, ctx);
        return c;
    };
    GameObject* pathObject = scene.CreateObject("Path");
    // The lookup gives back a plain Component, so the cast also proves that the name is tied to
    // the right class; a wrong one gives null.
    auto* path = dynamic_cast<PathSpline*>(build(*pathObject, "PathSpline", R"({
        "points": [[0, 0, 0], [0, 0, 40]],
        "events": [{"distance": 35, "operation": "LevelPrefab.LastJump"}]})"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->events.at(0).operation.name, "LevelPrefab.LastJump");
    auto* follower = dynamic_cast<PathFollower*>(build(*scene.CreateObject("Mermaid"), "PathFollower",
                                                       R"({"path": "Path", "speed": 18, "follow": false, "motionOffset": [2, 0]})"));
    ASSERT_NE(follower, nullptr);
    // The JSON names an object, and the field leads to the PathSpline on that object, the same one
    // built above.
    EXPECT_EQ(follower->path.Get(), path);
    EXPECT_EQ(follower->motionOffset, glm::vec2(2, 0));
}

}  // namespace
}  // namespace tt::test
