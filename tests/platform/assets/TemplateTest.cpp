/*
 * Loads templates and a scene from the test data folder, clones them with Instantiate, and checks
 * what comes out: references, overrides, poses and error reports. Two small behaviours, entered in
 * the global type registry before each test, give the data files fields to fill. A load takes a
 * LoadErrors to report into and returns null or false when it fails, so the tests check both the
 * result and the report. Prototypes belong to the engine's asset database and stay outside the
 * scene; clones go into the active scene.
 */
#include "platform/assets/AssetRef.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// awakeCount is not registered as a field, so no data file can set it. It counts the wakings of
// one instance, which tells a live clone from its sleeping prototype.
class TestPanel : public Behaviour {
public:
    int value = 0;
    Ref<SceneObject> target;
    int awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
};

// Holds one field of each kind the gate template has to carry over: a reference to a behaviour, to
// an object and to another template, a colour, and a list of vectors.
class TestHolder : public Behaviour {
public:
    Ref<TestPanel> leaf;
    Ref<SceneObject> marker;
    TemplateRef<TestPanel> prefab;
    Rgba color;
    std::vector<Vec3> offsets;
};

// The registry is global and outlives each fixture, while SetUp runs before every test. The static
// flag keeps the two types from being registered again.
void RegisterTestTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    TypeRegistry& registry = TypeRegistry::Global();
    registry.AddBehaviour<TestPanel>("TestPanel")
        .Field("value", &TestPanel::value)
        .Field("target", &TestPanel::target);
    registry.AddBehaviour<TestHolder>("TestHolder")
        .Field("leaf", &TestHolder::leaf)
        .Field("marker", &TestHolder::marker)
        .Field("prefab", &TestHolder::prefab)
        .Field("color", &TestHolder::color)
        .Field("offsets", &TestHolder::offsets);
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    Engine engine{THRONGWAY_TEST_DATA_DIR};
    LoadErrors errors;
};

// Left and Right are two copies of a nested template, each with its own Marker. Looking a Marker
// up through its parent is what shows that a reference landed in the right copy.
TEST_F(TemplateTest, NestedTemplateWithReferencesClonesIntoASelfContainedCopy) {
    SceneObject* prototype = engine.Assets().LoadTemplate("templates/gate.json", errors);
    ASSERT_NE(prototype, nullptr) << errors.Describe();
    EXPECT_EQ(engine.Assets().LoadTemplate("templates/gate.json", errors), prototype)
        << "loaded once, shared";

    SceneObject& gate = Instantiate(*prototype);
    auto* holder = gate.GetBehaviour<TestHolder>();
    ASSERT_NE(holder, nullptr);
    SceneObject* left = gate.FindChild("Left");
    SceneObject* right = gate.FindChild("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);

    // References inside the template point inside the clone, at every depth.
    EXPECT_EQ(holder->leaf.Get(), left->GetBehaviour<TestPanel>());
    EXPECT_EQ(holder->marker.Get(), right->FindChild("Marker"));
    EXPECT_EQ(left->GetBehaviour<TestPanel>()->target.Get(), left->FindChild("Marker"));
    EXPECT_EQ(right->GetBehaviour<TestPanel>()->target.Get(), right->FindChild("Marker"));

    // Overrides reached the nested copy they name and no other.
    EXPECT_EQ(left->GetBehaviour<TestPanel>()->value, 5);
    EXPECT_EQ(right->GetBehaviour<TestPanel>()->value, 1);
    EXPECT_FALSE(left->FindChild("Marker")->ActiveSelf());
    EXPECT_TRUE(right->FindChild("Marker")->ActiveSelf());
    EXPECT_EQ(right->LocalPosition(), Vec3(1.0f, 0.0f, 0.0f));

    // References to templates stay references to the shared template.
    EXPECT_EQ(holder->prefab.Root(), engine.Assets().LoadTemplate("templates/leaf.json", errors));
    // The comparison is exact, so the loaded channels must equal 128 / 255, about 0.502, and not a
    // rounded 0.5.
    EXPECT_EQ(holder->color, (Rgba{1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(holder->offsets, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));

    // The clone woke in the played scene; the prototype never did.
    EXPECT_EQ(left->GetBehaviour<TestPanel>()->awakeCount, 1);
    EXPECT_EQ(prototype->FindChild("Left")->GetBehaviour<TestPanel>()->awakeCount, 0);

    // A second clone is a distinct deep copy.
    SceneObject& second = Instantiate(*prototype);
    // Comparing the two clones' leaf pointers shows they share no part; the next check shows that
    // the new pointer leads into the second clone and not to the prototype.
    EXPECT_NE(second.GetBehaviour<TestHolder>()->leaf.Get(), holder->leaf.Get());
    EXPECT_EQ(second.GetBehaviour<TestHolder>()->leaf.Get(),
              second.FindChild("Left")->GetBehaviour<TestPanel>());
}

TEST_F(TemplateTest, CloneUnderAParentAtAWorldPose) {
    SceneObject* prototype = engine.Assets().LoadTemplate("templates/leaf.json", errors);
    ASSERT_NE(prototype, nullptr) << errors.Describe();
    SceneObject& parent = engine.ActiveScene().CreateObject("Parent");
    parent.SetLocalPosition({0.0f, 0.0f, 5.0f});

    // The pose given is in world space even with a parent. The parent stands at z = 5, so the
    // clone has to end up at local z = -2 to be at world z = 3.
    SceneObject& atPose = Instantiate(*prototype, Vec3(1.0f, 2.0f, 3.0f), Math::Identity(), &parent);
    EXPECT_EQ(atPose.Parent(), &parent);
    EXPECT_EQ(atPose.Position(), Vec3(1.0f, 2.0f, 3.0f));
    // Marker sits 2 above its root, so a root at y = 2 puts it at y = 4.
    EXPECT_EQ(atPose.FindChild("Marker")->Position(), Vec3(1.0f, 4.0f, 3.0f));

    SceneObject& relative = Instantiate(*prototype, &parent);
    EXPECT_EQ(relative.Position(), Vec3(0.0f, 0.0f, 5.0f))
        << "the template's own pose, relative to the parent";
}

// errorFile differs from file when the fault lies in a template reached through the loaded one.
// jsonPath is a path into the JSON, a line and column when the text does not parse, or "/" when
// there is no file. expected need only occur somewhere in the message.
struct BadFile {
    const char* file;
    const char* errorFile;
    const char* jsonPath;
    const char* expected;
};

TEST_F(TemplateTest, BadFilesFailCleanlyWithFilePathAndExpectation) {
    const BadFile cases[] = {
        {"templates/bad_field.json", "templates/bad_field.json", "/components/0/valeu", "a field of TestPanel"},
        {"templates/bad_value.json", "templates/bad_value.json", "/children/0/components/0/value", "a whole number"},
        {"templates/bad_type.json", "templates/bad_type.json", "/components/0/type", "the name of a behaviour type"},
        {"templates/bad_ref.json", "templates/bad_ref.json", "/components/0/target", "an object of this template"},
        {"templates/bad_escape.json", "templates/bad_escape.json", "/children/0/template", "inside the data folder"},
        {"templates/bad_json.json", "templates/bad_json.json", "line 1, column 32", "valid JSON (syntax error"},
        {"templates/cycle_a.json", "templates/cycle_b.json", "/children/0/template", "no cycle"},
        {"templates/missing.json", "templates/missing.json", "/", "an existing file"},
    };
    for (const BadFile& bad : cases) {
        // A fresh list for each case, so that front() is this case's own error. The ASSERT below
        // keeps front() from being called on an empty list.
        LoadErrors found;
        EXPECT_EQ(engine.Assets().LoadTemplate(bad.file, found), nullptr) << bad.file;
        ASSERT_FALSE(found.Empty()) << bad.file;
        const LoadError& first = found.All().front();
        EXPECT_EQ(first.file, bad.errorFile) << bad.file;
        EXPECT_EQ(first.jsonPath, bad.jsonPath) << bad.file;
        EXPECT_NE(first.expected.find(bad.expected), std::string::npos) << bad.file << ": " << first.expected;
    }
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u) << "nothing half-loaded reached the scene";
}

TEST_F(TemplateTest, ABadTemplateNamedManyTimesIsOneError) {
    EXPECT_EQ(engine.Assets().LoadTemplate("templates/twice_bad.json", errors), nullptr);
    EXPECT_EQ(errors.Describe(),
              "templates/bad_json.json: at line 1, column 32: expected valid JSON (syntax error while parsing "
              "value - unexpected '}'; expected '[', '{', or a literal)");
}

TEST_F(TemplateTest, ObjectsNestedPastTheLimitAreAnErrorNotAStackOverflow) {
    // Builds from the inside out: nested(1) is a root with one empty child, so depth counts the
    // levels below the root. Moving node into its new parent avoids a deep, recursive copy at each
    // step.
    auto nested = [](int depth) {
        Json node = Json::object();
        for (int i = 0; i < depth; ++i) {
            node = Json{{"children", Json::array({std::move(node)})}};
        }
        return Json::array({std::move(node)});
    };
    struct Case {
        int depth;
        bool loads;
    };
    // 100 is the last depth accepted and 101 the first refused. 100000 shows that the limit stops
    // the descent itself, since recursing that far could exhaust the stack.
    for (const Case c : {Case{100, true}, Case{101, false}, Case{100000, false}}) {
        SCOPED_TRACE(c.depth);
        LoadErrors found;
        const std::vector<SceneObject*> roots =
            engine.Assets().LoadPrototypes(nested(c.depth), "deep.json", "", found);
        EXPECT_EQ(found.Empty(), c.loads) << found.Describe();
        if (!c.loads) {
            EXPECT_NE(found.Describe().find("nested no deeper than 100 levels"), std::string::npos);
        }
    }
}

TEST_F(TemplateTest, SceneLoadsByNameAndAMissingSceneIsReported) {
    ASSERT_TRUE(engine.LoadScene("TestScene", errors)) << errors.Describe();
    Scene& scene = engine.ActiveScene();
    EXPECT_EQ(scene.Name(), "TestScene");
    ASSERT_EQ(scene.RootCount(), 2u);
    EXPECT_EQ(scene.Root(0)->Name(), "Gate");
    EXPECT_EQ(scene.Root(0)->Position(), Vec3(0.0f, 0.0f, 10.0f));
    auto* lonely = scene.Root(1)->GetBehaviour<TestPanel>();
    EXPECT_EQ(lonely->target.Get(), scene.Root(1)->FindChild("Inner"));

    // A failed load must leave the scene loaded above in place, which the last check confirms by
    // its name.
    LoadErrors missing;
    EXPECT_FALSE(engine.HasScene("NoSuchScene"));
    EXPECT_FALSE(engine.LoadScene("NoSuchScene", missing));
    EXPECT_EQ(engine.ActiveScene().Name(), "TestScene");
}

}  // namespace
}  // namespace tw
