// The placer on a three-point path: single objects by distance and offset (also counted from the
// end and off the ends), the path's heading, rows and arcs of children and of template copies
// placed before they wake, the nearest-path lookup, and the placer read from a level template.
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "platform/content/ComponentTypes.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/path/PathPlacer.h"
#include "platform/path/RegisterPath.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

// Places objects along a path and compares where they end up, and where they stood when they woke,
// with positions worked out by hand or sampled from the path. Placement happens as an object is
// attached, so objects are built detached, given their settings and children, and attached last.
// The fixture's path is straight and 100 long, which makes distance equal to z; tests that need a
// bend or a climb replace its points first. Warnings are checked through the shared log, which has
// to be cleared before the step under test.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                             << b.y << ", " << b.z << ")";
}

// Writes down where its object stood when it woke.
struct WakeProbe : Component {
    // A place no test expects, so a probe that never woke fails the comparison instead of passing
    // by chance at the origin.
    glm::vec3 wokeAt{-999.0f};
    void Awake() override { wokeAt = gameObject()->position(); }
    // The probe has no fields to read from content, but it still needs this to be registered and
    // named in a template.
    static void Reflect(Fields<WakeProbe>&) {}
};

class PathPlacerTest : public SceneTest {
protected:
    void SetUp() override {
        Log::Clear();
        RegisterPathTypes();
        // The template test names this type in its JSON, so it has to be known before anything is
        // instantiated.
        ComponentTypes::Register<WakeProbe>("WakeProbe");
        // Three points in a straight line along +z, 100 long: right is +x, up is +y.
        path = scene().CreateObject("Path")->AddComponent<PathSpline>();
        path->points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    }

    // A placer built detached, with `items` children carrying probes, then attached (woken).
    PathPlacer* Group(PlacementLayout layout, int items, const std::function<void(PathPlacer&)>& set) {
        // While detached nothing has woken, which leaves time to set the placer and add its
        // children before placement runs.
        GameObject* group = scene().CreateDetached("Group");
        auto* placer = group->AddComponent<PathPlacer>();
        placer->path = path;
        placer->layout = layout;
        set(*placer);
        for (int i = 0; i < items; ++i) {
            GameObject* child = scene().CreateDetached("Item" + std::to_string(i));
            child->AddComponent<WakeProbe>();
            child->SetParent(group, false);
        }
        // Attaching wakes the group and so triggers the placement; settings made after this would
        // need another Apply.
        scene().AttachDetached(group, nullptr);
        return placer;
    }
    // Searches all lines since the last clear, so an older warning would count as a match.
    static bool Logged(const std::string& part) {
        for (auto& line : Log::Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    PathSpline* path = nullptr;
};

TEST_F(PathPlacerTest, PlacesItsObjectByDistanceAndOffsetAtCreation) {
    struct Case {
        float distance;
        bool fromEnd;
        glm::vec2 offset;
        glm::vec3 expected;
        bool warns;
    };
    const Case cases[] = {
        {0, false, {0, 0}, {0, 0, 0}, false},     // the start
        {30, false, {2, 1}, {2, 1, 30}, false},   // x to the path's right, y up
        {20, true, {-3, 0}, {-3, 0, 80}, false},  // counted back from the end
        {0, true, {0, 0}, {0, 0, 100}, false},    // exactly at the end
        {130, false, {0, 0}, {0, 0, 100}, true},  // past the end: held there, with a warning
        {-5, false, {0, 0}, {0, 0, 0}, true},     // before the start
    };
    for (const Case& c : cases) {
        // Without this, the warning from an earlier case would still be found in the ones that
        // expect none.
        Log::Clear();
        GameObject* o = scene().CreateDetached("Rock");
        auto* placer = o->AddComponent<PathPlacer>();
        placer->path = path;
        placer->distance = c.distance;
        placer->fromEnd = c.fromEnd;
        placer->offset = c.offset;
        scene().AttachDetached(o, nullptr);
        // For example, distance 20 from the end is 100 - 20 = 80, and 130 is held at 100.
        ExpectNear(o->position(), c.expected);
        EXPECT_EQ(Logged("fall off"), c.warns) << "distance " << c.distance;
    }
}

TEST_F(PathPlacerTest, FacesAlongABendingPathUnlessToldNotTo) {
    path->points = {{0, 0, 0}, {0, 0, 40}, {40, 0, 80}};  // straight on, then bends right
    for (bool align : {true, false}) {
        GameObject* o = scene().CreateDetached("Hoop");
        // A roll of the object's own: aligning must replace it, and not aligning must leave it as
        // it was.
        o->SetLocalEulerAngles({0, 0, 30});
        auto* placer = o->AddComponent<PathPlacer>();
        placer->path = path;
        placer->distance = 60;
        placer->offset = {1.5f, 2};
        placer->alignToPath = align;
        scene().AttachDetached(o, nullptr);

        // Expected values come from the path itself, so this checks the placing and not the exact
        // shape of the curve.
        PathSample s = path->SampleAt(60);
        // If the path were straight here, following its heading would look much the same as
        // ignoring it.
        EXPECT_GT(s.tangent.x, 0.3f) << "the fixture's bend";
        // The offset is measured in the path's own frame in both cases; the flag changes the
        // rotation alone.
        ExpectNear(o->position(), s.position + s.right * 1.5f + s.up * 2.0f);
        if (align) {
            ExpectNear(o->forward(), s.tangent);
            ExpectNear(o->right(), s.right);
        } else {
            ExpectNear(o->eulerAngles(), {0, 0, 30}, 1e-2f);
        }
    }
}

TEST_F(PathPlacerTest, WorldHeightStandsUprightBelowARisingPath) {
    path->points = {{0, 0, 0}, {0, 20, 40}, {0, 40, 80}};  // climbing steeply along +z
    GameObject* o = scene().CreateDetached("Coral");
    auto* placer = o->AddComponent<PathPlacer>();
    placer->path = path;
    placer->distance = 45;
    // In world mode the -6 is the height itself, not a shift from the path. The path is about 20
    // high at this distance, so the default mode would put the object far above -6.
    placer->offset = {-12, -6};
    placer->heightMode = HeightMode::World;
    scene().AttachDetached(o, nullptr);

    PathSample s = path->SampleAt(45);
    // Distance still runs along the slope, so z is taken from the sample: about 40, not 45.
    ExpectNear(o->position(), {-12, -6, s.position.z});
    ExpectNear(o->up(), {0, 1, 0});
    // The path climbs here, but the object faces level along it, which keeps it upright.
    ExpectNear(o->forward(), {0, 0, 1});
}

TEST_F(PathPlacerTest, RowSpacesChildrenAlongThePathBeforeTheyWake) {
    PathPlacer* placer = Group(PlacementLayout::Row, 4, [](PathPlacer& p) {
        p.distance = 10;
        p.spacing = 5;
        p.offset = {-3, 1};
        p.offsetStep = {2, 0};  // a line slanting from left to right
    });
    GameObject* group = placer->gameObject();
    ASSERT_EQ(group->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The last child, i = 3, is at x = -3 + 6 = 3 and z = 10 + 15 = 25.
        glm::vec3 expected{-3.0f + 2.0f * i, 1.0f, 10.0f + 5.0f * i};
        ExpectNear(group->GetChild(i)->position(), expected);
        // A child that woke before being placed would have noted its old position, so this pins
        // the order: the group places its children, then they wake.
        ExpectNear(group->GetChild(i)->GetComponent<WakeProbe>()->wokeAt, expected);
    }
}

TEST_F(PathPlacerTest, ArcRaisesTheMiddleAndKeepsTheEndsAtTheOffset) {
    PathPlacer* placer = Group(PlacementLayout::Arc, 5, [](PathPlacer& p) {
        p.distance = 20;
        p.spacing = 4;
        p.offset = {0, 1};
        p.arcHeight = 3;
    });
    GameObject* group = placer->gameObject();
    // The rise follows half a sine wave across the five children: 0, 45, 90, 135 and 180 degrees.
    // The second one is at 1 + 3 * 0.7071, about 3.12, and the middle one at 1 + 3 = 4.
    const float heights[] = {1.0f, 1.0f + 3.0f * 0.70710678f, 4.0f, 1.0f + 3.0f * 0.70710678f, 1.0f};
    for (size_t i = 0; i < 5; ++i) ExpectNear(group->GetChild(i)->position(), {0, heights[i], 20.0f + 4.0f * i});
}

TEST_F(PathPlacerTest, CopiesOfATemplateAreMadeOnceEachAtItsPlace) {
    auto tmpl = std::make_shared<Template>();
    tmpl->file = "test/pearl.json";
    tmpl->object = Json::parse(R"({"name": "Pearl", "tag": "Pearl", "components": [{"type": "WakeProbe"}]})");
    PathPlacer* placer = Group(PlacementLayout::Row, 1, [&](PathPlacer& p) {
        // The reference carries the template already loaded, so the test does not depend on a file
        // of that name.
        p.item = AssetRef<Template>{tmpl->file, tmpl};
        p.count = 3;
        p.distance = 50;
        p.spacing = 10;
    });
    GameObject* group = placer->gameObject();
    ASSERT_EQ(group->childCount(), 4u) << "the authored child, then three copies";
    // The authored child takes the first place, at 50, and the copies carry on from it at 60, 70
    // and 80.
    for (size_t i = 0; i < 4; ++i) ExpectNear(group->GetChild(i)->position(), {0, 0, 50.0f + 10.0f * i});
    // Starts at 1 because the authored child comes from the fixture and has no tag from the
    // template.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(group->GetChild(i)->tag, "Pearl");
        // Copies must also be in place before they wake, just like authored children.
        ExpectNear(group->GetChild(i)->GetComponent<WakeProbe>()->wokeAt, {0, 0, 50.0f + 10.0f * i});
    }

    // Applying again (after the path moved) moves the items without copying again.
    path->gameObject()->SetPosition({5, 0, 0});
    placer->Apply();
    // Still four: a second pass that copied again would give seven.
    ASSERT_EQ(group->childCount(), 4u);
    ExpectNear(group->GetChild(3)->position(), {5, 0, 80});
}

TEST_F(PathPlacerTest, FindsTheNearestPathOrStaysPutAndSaysSo) {
    // Level/Path beside Level/Pickups/Group: found by walking up.
    GameObject* level = scene().CreateObject("Level");
    // Moves the level far from the fixture's own path, so the result tells which path was used:
    // 1005 for this one, 5 for the other.
    level->SetPosition({0, 0, 1000});
    auto* levelPath = scene().CreateObject("Path", level)->AddComponent<PathSpline>();
    levelPath->points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    GameObject* pickups = scene().CreateObject("Pickups", level);
    GameObject* group = scene().CreateDetached("Group");
    auto* placer = group->AddComponent<PathPlacer>();
    placer->distance = 5;
    scene().AttachDetached(group, pickups);
    EXPECT_EQ(placer->FindPath(), levelPath);
    ExpectNear(group->position(), {0, 0, 1005});

    Log::Clear();
    // The fixture's path is a top-level object too, yet it is not picked up here: the search does
    // not fall back on any path in the scene.
    GameObject* lonely = scene().CreateDetached("Lonely");
    lonely->SetPosition({7, 7, 7});
    lonely->AddComponent<PathPlacer>()->distance = 5;
    scene().AttachDetached(lonely, nullptr);
    // Without a path the object keeps its authored position instead of dropping to the origin.
    ExpectNear(lonely->position(), {7, 7, 7});
    EXPECT_TRUE(Logged("no path to place on"));
}

TEST_F(PathPlacerTest, ReadsFromALevelTemplateAndReportsABadLayout) {
    const char* level = R"({
        "name": "Level", "children": [
          { "name": "Path", "components": [{ "type": "PathSpline", "points": [[0, 0, 0], [0, 0, 50], [0, 0, 100]] }] },
          { "name": "Gate", "components": [{ "type": "PathPlacer", "path": "Level/Path", "layout": "Row",
              "distance": 30, "fromEnd": true, "spacing": 0, "offset": [-4, 2], "offsetStep": [4, 0] }],
            "children": [{ "name": "A" }, { "name": "B" }, { "name": "C" }] } ] })";
    GameObject* root = InstantiateIn(scene(), Template{"test/level.json", Json::parse(level)}, nullptr);
    // Counted from the end, 100 - 30 = 70. With zero spacing the three children stand side by side
    // at x = -4, 0 and 4, like a gate across the path.
    ExpectNear(root->Find("Gate/A")->position(), {-4, 2, 70});
    ExpectNear(root->Find("Gate/C")->position(), {4, 2, 70});

    Json broken = Json::parse(level);
    // Spoils one value in a copy of the valid level, in the second child's first component, so
    // nothing else can be the cause of the error.
    broken["children"][1]["components"][0]["layout"] = "Spiral";
    // Caught by hand because the message is checked as well: it has to name both the file and the
    // field.
    try {
        InstantiateIn(scene(), Template{"test/broken.json", broken}, nullptr);
        FAIL() << "an unknown layout is a content error";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("test/broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("layout"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace tt::test
