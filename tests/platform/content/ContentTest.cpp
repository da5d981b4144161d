// Scene and template files: building, references, overrides and every kind of broken file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "platform/content/Template.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// Writes small JSON files under a temporary asset root and checks what the content code makes of
// them: finished objects, or errors that carry a file, a JSON path and a reason. Probe is the
// component the files fill in, with Row as its nested record and this enum as its named choice.
// SetUp registers Probe and its operations before a test reads anything. PopulateScene builds into
// the scene and throws on broken content, while CheckContentFile returns the errors as a list. The
// asset root, the asset cache and the layer list are shared by the process, so tests must set them
// up or put them back.
enum class Kind { Hook, Shark, Bomb };

// Reflect sets the JSON names and also the order in which WriteFields writes them, so swapping the
// two calls would change the written text.
struct Row {
    int winReward = 100;  // a record field with a default
    std::string label;
    static void Reflect(Fields<Row>& f) { f.Field("winReward", &Row::winReward).Field("label", &Row::label); }
};

// Holds a field of each sort the tests read: plain numbers, a flag, a vector, a colour, a named
// choice, a list of records, references to objects and components, an asset and an operation.
// Tests start from the defaults here; the operation tests, for example, count up from 0.
struct Probe : Component {
    float speed = 18;
    int count = 0;
    bool flag = false;
    glm::vec3 offset{0};
    Color tint;
    Kind kind = Kind::Hook;
    std::vector<Row> rows;
    // Written in JSON as a path of object names from the top of the scene, such as B/Inner.
    Handle<GameObject> target;
    // Written as the path of an object too, but resolved to the Probe on it. An object without one
    // is an error.
    Handle<Probe> peer;
    // The file it names is loaded while the scene is read, so a missing template is an error of
    // the scene file at this field.
    AssetRef<Template> spawn;
    // Written as an operation's name with an optional argument after a space, as in "Probe.Add 5".
    // The name and the argument are both checked when the file is read.
    OperationRef onClick;
    float pace = 1;                 // a bounded field: above 0, at most 100
    std::vector<glm::vec3> spots;   // a bounded list: every coordinate within 1000
    bool awokeWithTarget = false;  // references are resolved before creation moments run
    // Records whether the target was already set when Awake ran. Looking at the target after
    // loading could not show that order.
    void Awake() override { awokeWithTarget = static_cast<bool>(target); }
    // Ties JSON keys to members. Strict reading refuses a key that is missing here, so a new
    // member needs a Field call before content can set it. Positive(100) and Between(-1000, 1000)
    // are checked as the value is read; for spots the range applies to single coordinates, so the
    // error path goes down to one number, such as spots/1/1.
    static void Reflect(Fields<Probe>& f) {
        f.Field("speed", &Probe::speed).Field("count", &Probe::count).Field("flag", &Probe::flag)
            .Field("offset", &Probe::offset).Field("tint", &Probe::tint).Field("kind", &Probe::kind)
            .Field("rows", &Probe::rows).Field("target", &Probe::target).Field("peer", &Probe::peer)
            .Field("spawn", &Probe::spawn).Field("onClick", &Probe::onClick)
            .Field("pace", &Probe::pace, Positive(100)).Field("spots", &Probe::spots, Between(-1000, 1000));
    }
    // Ping and Add cover the two shapes of operation: without an argument and with one whole
    // number. Both change count, so a test can see that a call ran.
    void Ping() { ++count; }
    void Add(int n) { count += n; }
};

}  // namespace
}  // namespace tt::test

// Names stand in the order of the enumerators: Shark is the second name and has the value 1. A new
// enumerator needs its name at the same position. A specialisation must stand in a namespace that
// encloses the template, which is why tt::test is closed before it and opened again after it.
template <> struct tt::EnumNames<tt::test::Kind> {
    static constexpr std::array names{"Hook", "Shark", "Bomb"};
};

namespace tt::test {
namespace {

// Gives a test its own asset root on disk, emptied before and removed after, with Probe and the
// template loader registered.
class ContentTest : public SceneTest {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart, even when several
        // processes run at once.
        root = fs::temp_directory_path() / ("tt-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, because
        // create_directories accepts a directory that already exists and keeps its files.
        fs::remove_all(root);
        fs::create_directories(root);
        Assets::SetRoot(root);
        // Several tests use the same relative paths, such as scenes/s.json, so content cached from
        // an earlier root must not answer for this one.
        Assets::ClearCache();
        RegisterTemplateLoader();
        // This string is what the "type" key of a component entry refers to.
        ComponentTypes::Register<Probe>("Probe");
        // These strings are what an onClick value refers to. The arguments an operation accepts
        // follow from the method: none for Ping, one int for Add.
        Operations::Bind<Probe>("Probe.Ping", &Probe::Ping);
        Operations::Bind<Probe>("Probe.Add", &Probe::Add);
    }
    void TearDown() override { fs::remove_all(root); }
    // Makes missing parent folders and replaces a file that is already there, so a loop over cases
    // can reuse one path. The stream is a temporary that closes at the end of its statement, so
    // the text is on disk before the caller reads it.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    fs::path root;
};

TEST_F(ContentTest, SceneFileSetsFieldsResolvesReferencesAndNestsTemplates) {
    // Written first because the scene uses it twice: as the asset in A's spawn field and as the
    // base of P2. It sets speed but not count, so the two sources of P2's values can be told
    // apart.
    Write("templates/pearl.json", R"({ "name": "Pearl", "tag": "Pearl", "components": [ { "type": "Probe", "speed": 1 } ] })");
    // A refers to B and B/Inner, which come later in the file, so its references can be resolved
    // only after those objects exist. P2 takes the template and replaces its name, its position
    // and one field.
    Write("scenes/s.json", R"(
      // comments are allowed
      { "objects": [
        { "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "UnderWater",
          "components": [ { "type": "Probe", "speed": 4.5, "count": 3, "flag": true, "offset": [1, 0, -1],
                            "tint": "#FF800080", "kind": "Shark", "rows": [ { "label": "one" }, { "winReward": 7 } ],
                            "target": "B/Inner", "peer": "B", "spawn": "templates/pearl.json",
                            "onClick": "Probe.Ping" } ] },
        { "name": "B", "components": [ { "type": "Probe" } ], "children": [ { "name": "Inner", "active": false } ] },
        { "template": "templates/pearl.json", "name": "P2", "position": [0, 0, 9],
          "components": [ { "type": "Probe", "count": 2 } ] }
      ] })");
    PopulateScene(scene(), "scenes/s.json");
    Probe* a = scene().Find("A")->GetComponent<Probe>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 4.5f);
    EXPECT_EQ(a->count, 3);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->offset, glm::vec3(1, 0, -1));
    // Green is the second pair of hex digits, 80, which is 128 of 255 or about 0.502.
    EXPECT_NEAR(a->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(a->kind, Kind::Shark);
    ASSERT_EQ(a->rows.size(), 2u);
    EXPECT_EQ(a->rows[0].winReward, 100) << "unset record fields keep their defaults";
    EXPECT_EQ(a->rows[1].winReward, 7);
    EXPECT_EQ(a->target.Get(), scene().Find("B/Inner"));
    EXPECT_TRUE(a->awokeWithTarget);
    EXPECT_EQ(a->peer.Get(), scene().Find("B")->GetComponent<Probe>());
    EXPECT_EQ(scene().Find("A")->layer, Layers::Index("UnderWater"));
    EXPECT_FALSE(scene().Find("B/Inner")->activeSelf());

    GameObject* p2 = scene().Find("P2");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->tag, "Pearl");
    EXPECT_EQ(p2->components().size(), 1u) << "an entry of a kind the template has overrides it";
    // The template's speed of 1 remains, not the default 18, while the count of 2 comes from the
    // scene's entry. The two entries are merged field by field.
    EXPECT_FLOAT_EQ(p2->GetComponent<Probe>()->speed, 1.0f);
    EXPECT_EQ(p2->GetComponent<Probe>()->count, 2);

    // The operation's text names no object, so the one to act on is passed here. The count was
    // read as 3, and one Ping makes it 4.
    a->onClick.Invoke(a->gameObject());
    EXPECT_EQ(a->count, 4) << "the bound operation runs on the caller's own component";

    // The glm constructor takes w first, so (1, 0, 0, 0) is no rotation. The template was loaded
    // along with the scene and can be used directly.
    GameObject* spawned = Instantiate(*a->spawn, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0), scene().Find("B"));
    EXPECT_EQ(spawned->parent(), scene().Find("B"));
    EXPECT_NEAR(spawned->position().x, 5.0f, 1e-5);
}

TEST_F(ContentTest, BrokenFilesNameTheFileThePathAndTheReason) {
    // The two templates nest each other. The chain closes in b.json, where a.json is named again,
    // so that case expects the error in b.json at its first child and not in the scene file.
    Write("templates/a.json", R"({ "name": "A", "children": [ { "template": "templates/b.json" } ] })");
    Write("templates/b.json", R"({ "name": "B", "children": [ { "template": "templates/a.json" } ] })");
    struct Case {
        const char* text;
        const char* path;
        const char* reason;
        const char* file = "scenes/broken.json";  // where the error is
    };
    // Paths count list entries from zero. Numbers can fail at three limits: 1e999 is too large for
    // a double, 1e39 fits a double but not a float, and 3000000000 is a whole number above the int
    // maximum of 2147483647. A pace of 0 is refused because its range excludes zero. The two bad
    // colours have the right length, a # and six characters, but hold a space or a minus sign
    // among the digits.
    const Case cases[] = {
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "sped": 1 } ] } ] })",
         "/objects/0/components/0/sped", "unknown field \"sped\""},
        // A layer the build list does not declare is a typo, not a new layer no camera sees.
        {R"({ "objects": [ { "name": "A", "layer": "UnderWatr" } ] })", "/objects/0/layer",
         "no layer \"UnderWatr\" is declared (the layers are \"Default\", \"UI\", \"AboveWater\", \"UnderWater\")"},
        {R"({ "objects": [ { "name": "A", "layer": "" } ] })", "/objects/0/layer", "no layer \"\" is declared"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "speed": "fast" } ] } ] })",
         "/objects/0/components/0/speed", "expected a number"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "count": 1.5 } ] } ] })",
         "/objects/0/components/0/count", "expected an integer"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "kind": "Whale" } ] } ] })",
         "/objects/0/components/0/kind", "expected one of \"Hook\" \"Shark\" \"Bomb\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "target": "A/Missing" } ] } ] })",
         "/objects/0/components/0/target", "no object at path \"A/Missing\""},
        {R"({ "objects": [ { "name": "A" }, { "name": "B", "components": [ { "type": "Probe", "peer": "A" } ] } ] })",
         "/objects/1/components/0/peer", "has no component of the expected kind"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "rows": [ { "winReward": true } ] } ] } ] })",
         "/objects/0/components/0/rows/0/winReward", "expected an integer"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "onClick": "Probe.Pong" } ] } ] })",
         "/objects/0/components/0/onClick", "unknown operation \"Probe.Pong\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "spawn": "templates/none.json" } ] } ] })",
         "/objects/0/components/0/spawn", "could not be loaded"},
        {R"({ "objects": [ { "template": "templates/a.json" } ] })", "/children/0/template",
         "template cycle: templates/a.json -> templates/b.json -> templates/a.json", "templates/b.json"},
        {R"({ "objects": [ { "name": "A", "colour": 1 } ] })", "/objects/0/colour", "unknown key \"colour\""},
        {R"({ "objects": [ { "position": [0, 0, 0] } ] })", "/objects/0", "needs a \"name\""},
        {R"({ "objects": [ { "name": "A", "position": [0, 0] } ] })", "/objects/0/position", "an array of 3 numbers"},
        {R"({ "objects": [ { "name": "A", } ] })", "/", "invalid JSON at line 1, column"},
        {R"({ "things": [] })", "/", "an \"objects\" array"},
        // Numbers that do not fit their field.
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "speed": 1e999 } ] } ] })",
         "/objects/0/components/0/speed", "a number too large for any field"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "rows": [ {}, { "winReward": -1e400 } ] } ] } ] })",
         "/objects/0/components/0/rows/1/winReward", "a number too large for any field"},
        {R"({ "objects": [ { "name": "A", "position": [0, 1e999, 0] } ] })", "/objects/0/position/1",
         "a number too large for any field"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "speed": 1e39 } ] } ] })",
         "/objects/0/components/0/speed", "a number of at most 3.4e38"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "count": 1e20 } ] } ] })",
         "/objects/0/components/0/count", "an integer from -2147483648 to 2147483647"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "count": 3000000000 } ] } ] })",
         "/objects/0/components/0/count", "an integer from -2147483648 to 2147483647"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "pace": 0 } ] } ] })",
         "/objects/0/components/0/pace", "expected a number above 0 and at most 100, not 0"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "pace": 100.5 } ] } ] })",
         "/objects/0/components/0/pace", "above 0 and at most 100"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "spots": [[0, 0, 0], [0, 1e30, 0]] } ] } ] })",
         "/objects/0/components/0/spots/1/1", "expected a number from -1000 to 1000"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "tint": "#12 456" } ] } ] })",
         "/objects/0/components/0/tint", "expected a colour"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "tint": "#-1FFFF" } ] } ] })",
         "/objects/0/components/0/tint", "expected a colour"},
        // Operation arguments, read as the operation's parameter when the file is read.
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "onClick": "Probe.Add zero" } ] } ] })",
         "/objects/0/components/0/onClick", "Probe.Add takes one argument, a whole number from -2147483648 to 2147483647, not \"zero\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "onClick": "Probe.Add 2.5" } ] } ] })",
         "/objects/0/components/0/onClick", "not \"2.5\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "onClick": "Probe.Add" } ] } ] })",
         "/objects/0/components/0/onClick", "Probe.Add takes one argument, a whole number from -2147483648 to 2147483647 (given 0)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "onClick": "Probe.Ping 1" } ] } ] })",
         "/objects/0/components/0/onClick", "Probe.Ping takes no argument"},
    };
    for (const Case& c : cases) {
        Write("scenes/broken.json", c.text);
        auto errors = CheckContentFile("scenes/broken.json", ContentKind::Scene);
        // Stops the test here, since the checks below read the first error and the list must not
        // be empty.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file(), c.file);
        // An error about the whole document has an empty path, which the table writes as "/".
        EXPECT_EQ(errors[0].jsonPath().empty() ? "/" : errors[0].jsonPath(), c.path) << c.text;
        // Only part of the reason is compared, so the rest of the message can change without
        // touching the table.
        EXPECT_THAT(errors[0].reason(), ::testing::HasSubstr(c.reason)) << c.text;
    }
}

// A call whose arguments do not fit (from a script, or a path event of content read before the
// check) is refused with a log line and runs nothing; one that fits runs.
TEST_F(ContentTest, OperationsRefuseArgumentsTheyCannotRead) {
    Write("scenes/s.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe" } ] } ] })");
    PopulateScene(scene(), "scenes/s.json");
    Probe* a = scene().Find("A")->GetComponent<Probe>();
    // The bad inputs fail for different reasons: not a number, a whole number in exponent form,
    // one too large for an int, an empty text, a sign without digits, two signs, two arguments and
    // none at all.
    for (const OperationArgs& bad : std::vector<OperationArgs>{{"abc"}, {"1e3"}, {"99999999999"}, {""}, {"+"}, {"+-5"}, {"3", "4"}, {}}) {
        // The call and the check must agree: what Invoke refuses, CheckArgs answers with a reason
        // that is not empty.
        EXPECT_FALSE(Operations::Invoke("Probe.Add", nullptr, bad));
        EXPECT_FALSE(Operations::CheckArgs("Probe.Add", bad).empty());
    }
    EXPECT_EQ(a->count, 0) << "nothing ran";
    // A single leading sign is accepted, plus as well as minus, so the count goes 0 + 5 - 2 = 3.
    // The caller is null in these calls, and the operation still reaches the Probe in the scene.
    EXPECT_TRUE(Operations::Invoke("Probe.Add", nullptr, {"+5"}));
    EXPECT_TRUE(Operations::Invoke("Probe.Add", nullptr, {"-2"}));
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(Operations::CheckArgs("Probe.Nope", {}), "unknown operation \"Probe.Nope\"");
}

// The build list declares the layers; a broken declaration is an error at its place and leaves
// the layers declared before it as they were.
TEST_F(ContentTest, TheBuildListDeclaresTheLayers) {
    // Copied, because the declarations below replace the list and the copy is needed to compare
    // against.
    const std::vector<std::string> before = Layers::Names();
    // Declare takes only the layers after the two built-in ones; a list that names UI again is
    // refused as a duplicate.
    const std::vector<std::string> shipped(before.begin() + 2, before.end());  // past "Default" and "UI"
    struct Case {
        const char* layers;  // the build list's "layers"
        const char* path;    // where the error is; "" for none
        const char* reason;
    };
    // An entry of the wrong type is reported at its own index, while a repeated or empty name is
    // reported at the list as a whole. "layer 1" counts from zero and means the second entry.
    const Case cases[] = {
        {R"(["Reef", "Sky"])", "", ""},
        {R"("Reef")", "/layers", "expected an array of layer names"},
        {R"(["Reef", 3])", "/layers/1", "expected a layer name"},
        {R"(["Reef", "Reef"])", "/layers", "layer \"Reef\" is declared twice"},
        {R"(["UI"])", "/layers", "layer \"UI\" is declared twice"},
        {R"(["Reef", ""])", "/layers", "layer 1 has no name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        // Every case starts from the shipped layers. The first one replaces them, and the broken
        // ones are then compared with the shipped list.
        Layers::Declare(shipped);
        Write("build.json", std::string(R"({ "scenes": [ { "name": "S", "file": "scenes/s.json" } ], "layers": )") +
                                c.layers + " }");
        try {
            LoadBuildList();
            // Getting here means nothing was thrown, which is right only for the row with an empty
            // path.
            EXPECT_STREQ(c.path, "") << "loaded";
            EXPECT_EQ(Layers::Names(), (std::vector<std::string>{"Default", "UI", "Reef", "Sky"}));
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "build.json");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_THAT(e.reason(), ::testing::HasSubstr(c.reason));
            EXPECT_EQ(Layers::Names(), before) << "a broken list declares nothing";
        }
    }
    // Leaving the key out is not an error, but it does not keep the earlier layers either: the
    // shipped ones are gone afterwards, and looking one up by name gives -1.
    Write("build.json", R"({ "scenes": [ { "name": "S", "file": "scenes/s.json" } ] })");
    LoadBuildList();
    EXPECT_EQ(Layers::Names(), (std::vector<std::string>{"Default", "UI"})) << "no list: only the engine's own";
    EXPECT_EQ(Layers::Index("AboveWater"), -1);
    // The layer list outlives this test, and other tests in the process place objects on the
    // shipped layers by name.
    Layers::Declare(shipped);
}

TEST_F(ContentTest, ValidatorReportsEveryBrokenComponentOfAFile) {
    // Both objects are broken, each in a different field, so a check that stopped at the first
    // error would report one and not two.
    Write("scenes/two.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "Probe", "speed": "x" } ] },
        { "name": "B", "components": [ { "type": "Probe", "flag": 3 } ] } ] })");
    auto errors = CheckContentFile("scenes/two.json", ContentKind::Scene);
    ASSERT_EQ(errors.size(), 2u);
    // Errors come in the order of the file, so the second one belongs to B.
    EXPECT_EQ(errors[1].jsonPath(), "/objects/1/components/0/flag");
    EXPECT_THROW(PopulateScene(scene(), "scenes/two.json"), ContentError) << "the game never runs on half-read content";
}

TEST_F(ContentTest, ReadingRecordsLeniently) {
    // Stands in for the reader's surroundings when a single record is read without a scene: it
    // supplies a file name for errors and finds no objects.
    struct Ctx : LoadContext {
        std::string f = "saved.json";
        const std::string& file() const override { return f; }
        GameObject* ResolveObject(std::string_view) override { return nullptr; }
    } ctx;
    // With strict off, the unknown key "extra" is passed over instead of being an error.
    ctx.strict = false;
    Row row;
    ReadFields(FieldsOf<Row>(), Json::parse(R"({"label":"x","extra":1})"), &row, ctx);
    EXPECT_EQ(row.label, "x");
    EXPECT_EQ(row.winReward, 100);
    // winReward is written although the input did not have it, because writing covers defaults as
    // well as values that were read.
    EXPECT_EQ(WriteFields(FieldsOf<Row>(), &row).dump(), R"({"winReward":100,"label":"x"})")
        << "members in declaration order";
}

}  // namespace
}  // namespace tt::test
