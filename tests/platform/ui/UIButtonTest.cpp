/*
 * Checks what a button does when clicked, both for bindings written in scene JSON and for
 * listeners added in code. A test menu registers its operations by name, the JSON is loaded into a
 * prototype, and clones of it are clicked directly through Click(), with no pointer or frame
 * involved. The menu records each call, which shows which operation ran, on which object and with
 * what argument. Faults in a binding's form are load errors with a JSON path, while operations
 * that don't match and targets that are gone become warnings at the click.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Stands in for a menu behaviour whose operations the scene binds to buttons.
class TestMenu : public Behaviour {
public:
    std::vector<std::string> calls;

    void StartBtn() { calls.push_back("StartBtn()"); }
    void LvlSelection(int level) { calls.push_back("LvlSelection(" + std::to_string(level) + ")"); }
    // Two overloads share one name, so that a binding's argument, or its absence, has to choose
    // between them.
    void Pick() { calls.push_back("Pick()"); }
    void Pick(int value) { calls.push_back("Pick(" + std::to_string(value) + ")"); }
};

// The registry is global and SetUp runs before every test, so the type is added only the first
// time.
void RegisterTestMenu() {
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Find<TestMenu>() != nullptr) {
        return;
    }
    // Pick needs the casts because its bare address is ambiguous between the two overloads. Both
    // are registered under the same name.
    registry.AddBehaviour<TestMenu>("TestMenu")
        .Operation("StartBtn", &TestMenu::StartBtn)
        .Operation("LvlSelection", &TestMenu::LvlSelection)
        .Operation("Pick", static_cast<void (TestMenu::*)()>(&TestMenu::Pick))
        .Operation("Pick", static_cast<void (TestMenu::*)(int)>(&TestMenu::Pick));
}

// Two objects carry a TestMenu, the root and Other, so a call that reaches the wrong one is
// noticed. Broken holds a binding that can't match, LvlSelection without its number, followed by a
// valid one on Other.
constexpr const char* MENU = R"([{"name": "Menu", "components": [{"type": "TestMenu"}], "children": [
    {"name": "Start", "components": [{"type": "UIButton", "_onClick": [
        {"target": {"object": ""}, "operation": "StartBtn"}]}]},
    {"name": "Level3", "components": [{"type": "UIButton", "_onClick": [
        {"target": {"object": ""}, "operation": "LvlSelection", "argument": 3}]}]},
    {"name": "Pick", "components": [{"type": "UIButton", "_onClick": [
        {"target": {"object": ""}, "operation": "Pick"},
        {"target": {"object": ""}, "operation": "Pick", "argument": 7}]}]},
    {"name": "Broken", "components": [{"type": "UIButton", "_onClick": [
        {"target": {"object": ""}, "operation": "LvlSelection"},
        {"target": {"object": "Other"}, "operation": "Pick"}]}]},
    {"name": "Other", "components": [{"type": "TestMenu"}]}
]}])";

class UIButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes(TypeRegistry::Global());
        RegisterTestMenu();
    }

    // Loads the JSON without putting a clone in the scene. It returns the first prototype, or null
    // when loading produced none, and the reasons are then in errors.
    SceneObject* LoadMenu(const char* json, LoadErrors& errors) {
        std::vector<SceneObject*> prototypes =
            engine.Assets().LoadPrototypes(Json::parse(json), "menu.json", "", errors);
        return prototypes.empty() ? nullptr : prototypes[0];
    }

    Engine engine;
};

TEST_F(UIButtonTest, SceneBindingsCallTheirOperationOnTheCloneWithOrWithoutAnArgument) {
    LoadErrors errors;
    SceneObject* prototype = LoadMenu(MENU, errors);
    ASSERT_NE(prototype, nullptr) << errors.Describe();
    // This clone is never clicked. It is there to show that the second clone's bindings point into
    // their own copy and not into the prototype or a sibling.
    SceneObject& first = Instantiate(*prototype);
    SceneObject& menu = Instantiate(*prototype);

    UIButton& start = *menu.FindChild("Start")->GetBehaviour<UIButton>();
    // Added after loading, and it logs after "StartBtn()": bindings run before listeners.
    start.AddClickListener([&menu] { menu.GetBehaviour<TestMenu>()->calls.push_back("listener"); });
    start.Click();
    menu.FindChild("Level3")->GetBehaviour<UIButton>()->Click();
    // Pick has two bindings, which run in the order of the JSON: first the one without an
    // argument, then the one with 7.
    menu.FindChild("Pick")->GetBehaviour<UIButton>()->Click();

    EXPECT_EQ(menu.GetBehaviour<TestMenu>()->calls,
              (std::vector<std::string>{"StartBtn()", "listener", "LvlSelection(3)", "Pick()", "Pick(7)"}));
    EXPECT_TRUE(first.GetBehaviour<TestMenu>()->calls.empty()) << "a clone's buttons call into that clone";
    EXPECT_TRUE(prototype->GetBehaviour<TestMenu>()->calls.empty());
    EXPECT_EQ(start.ListenerCount(), 1u) << "bindings are not listeners";
}

TEST_F(UIButtonTest, ABindingWithNoSuchOperationOrAGoneTargetIsAWarningAndTheRestStillRun) {
    LoadErrors errors;
    SceneObject* prototype = LoadMenu(MENU, errors);
    ASSERT_NE(prototype, nullptr) << errors.Describe();
    SceneObject& menu = Instantiate(*prototype);
    UIButton& broken = *menu.FindChild("Broken")->GetBehaviour<UIButton>();
    SceneObject& other = *menu.FindChild("Other");

    LogCapture log;
    // The first binding finds LvlSelection only with an int and warns. The second must still reach
    // Other.
    broken.Click();
    EXPECT_TRUE(log.Contains("\"Menu\" has no operation LvlSelection()"))
        << "the overload must match the argument";
    EXPECT_EQ(other.GetBehaviour<TestMenu>()->calls, (std::vector<std::string>{"Pick()"}));

    // Destroy is followed by a flush so that the object is really gone before the click. From here
    // on the reference other must not be used.
    engine.ActiveScene().Destroy(other);
    engine.FlushDestroyed();
    // Cleared so that the count covers the second click alone: the operation that still doesn't
    // match, and the target that is gone.
    log.Clear();
    broken.Click();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("the target of Pick() is gone"));
}

TEST_F(UIButtonTest, AListenerThatRemovesAllListenersLetsTheClickFinishAndArmsTheNextOne) {
    UIButton& button = *engine.ActiveScene().CreateObject("Ok").AddBehaviour<UIButton>();
    std::vector<std::string> ran;
    // As a message's button does: disarm itself, then run its action, which may arm the next message.
    button.AddClickListener([&] {
        ran.push_back("first");
        // The click under way keeps to the listeners it began with. "second" therefore still runs
        // although it has just been removed, and the two added below wait for the next click.
        button.RemoveAllListeners();
        button.AddClickListener([&] { ran.push_back("next message"); });
        button.AddClickListener([&] { ran.push_back("its sound"); });
    });
    button.AddClickListener([&] { ran.push_back("second"); });

    button.Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Only the two new listeners are left, so the next click runs neither "first" nor "second".
    EXPECT_EQ(button.ListenerCount(), 2u);
    ran.clear();
    button.Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"next message", "its sound"}));
}

// One faulty binding and the error it must give. The expected text is a fragment to be found in
// the error's own, not the whole of it.
struct BadBinding {
    const char* binding;
    const char* jsonPath;  // below the button's _onClick
    const char* expected;
};

TEST_F(UIButtonTest, ABadBindingIsReportedWithItsPath) {
    // Each case breaks one thing: no operation, an argument of the wrong type, an unknown key, a
    // target that doesn't exist, and a target that is no reference. A missing key is reported at
    // the binding itself, the other faults at the key concerned.
    const BadBinding cases[] = {
        {R"({"target": {"object": ""}})", "/0", "a button binding"},
        {R"({"target": {"object": ""}, "operation": "Pick", "argument": "three"})", "/0/argument",
         "a whole number"},
        {R"({"target": {"object": ""}, "operation": "Pick", "arg": 3})", "/0/arg",
         "target, operation or argument"},
        {R"({"target": {"object": "Nowhere"}, "operation": "Pick"})", "/0/target",
         "an object of this template"},
        {R"({"target": "Menu", "operation": "Pick"})", "/0/target", "a reference to an object"},
    };
    for (const BadBinding& bad : cases) {
        // The button is the second component of the first object, hence the /0/components/1 in the
        // path. For the bad argument the whole path is /0/components/1/_onClick/0/argument.
        const std::string json = std::string(R"([{"name": "Menu", "components": [{"type": "TestMenu"}, )") +
                                 R"({"type": "UIButton", "_onClick": [)" + bad.binding + "]}]}]";
        LoadErrors errors;
        // A single bad binding is enough for the load to give no prototype.
        EXPECT_EQ(LoadMenu(json.c_str(), errors), nullptr) << bad.binding;
        // Must be fatal, as front() on an empty list is undefined.
        ASSERT_FALSE(errors.Empty()) << bad.binding;
        const LoadError& first = errors.All().front();
        EXPECT_EQ(first.jsonPath, std::string("/0/components/1/_onClick") + bad.jsonPath) << bad.binding;
        EXPECT_NE(first.expected.find(bad.expected), std::string::npos) << first.expected;
    }
}

}  // namespace
}  // namespace tw
