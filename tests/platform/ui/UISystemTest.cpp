/*
 * Runs the UI system inside an engine against a small scene and checks which button a point, a
 * press or a tap by name reaches. Input is fed in first and takes effect when a frame is run, so
 * each step is a call on Input followed by Frame(). A click ends in a listener that writes the
 * button's name into the shared clicks list. The tests also read the pointer back from Input as
 * the game would, since a press the UI has taken must not show there. Cases in a loop share one
 * scene, so each undoes what it changed.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tw {
namespace {

// On the default 540 × 960 screen (centre 270, 480). The overlay canvas comes first in the scene but
// sorts above the menu.
constexpr const char* SCREEN = R"([
    {"name": "Overlay", "components": [{"type": "Canvas", "_sortOrder": 5}], "children": [
        {"name": "Popup", "position": [200, 0, 0],
         "components": [{"type": "UIRect"}, {"type": "UIButton"}]}]},
    {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UIRect", "_size": [200, 200]}, {"type": "UIButton"}]},
        {"name": "Front", "components": [{"type": "UIRect"}, {"type": "UIButton"}]},
        {"name": "Parent", "position": [0, 300, 0],
         "components": [{"type": "UIRect", "_size": [200, 100]}, {"type": "UIButton"}],
         "children": [
            {"name": "Child", "components": [{"type": "UIRect", "_size": [50, 50]}, {"type": "UIButton"}]},
            {"name": "Caption",
             "components": [{"type": "UIRect", "_size": [0, 0], "_stretch": true},
                            {"type": "UIText", "_text": "PLAY"}]}]},
        {"name": "Covered", "position": [0, -300, 0],
         "components": [{"type": "UIRect"}, {"type": "UIButton"}]},
        {"name": "Dialog", "position": [0, -300, 0],
         "components": [{"type": "UIRect", "_size": [200, 200]}, {"type": "UIImage"}]},
        {"name": "Glassed", "position": [-200, -300, 0],
         "components": [{"type": "UIRect"}, {"type": "UIButton"}]},
        {"name": "Glass", "position": [-200, -300, 0],
         "components": [{"type": "UIRect"}, {"type": "UIImage", "_blocksPointer": false}]},
        {"name": "Side", "position": [200, 0, 0],
         "components": [{"type": "UIRect"}, {"type": "UIButton"}]},
        {"name": "IconButton", "position": [-200, 0, 0],
         "components": [{"type": "UIRect"}, {"type": "UIButton"}],
         "children": [
            {"name": "Icon", "components": [{"type": "UIRect", "_size": [50, 50]}, {"type": "UIImage"}]}]}
    ]}
])";

// Positions in the scene are offsets from the centre with y pointing up, while pointer coordinates
// run down from the top. An object at (0, 300) is therefore hit at (270, 180), and one at (0,
// -300) at (270, 780).
const Vec2 FRONT(270, 480);
// Back is 200 wide and spans x from 170 to 370, so 180 is just inside its left edge and clear of
// Front.
const Vec2 BACK_ONLY(180, 480);
const Vec2 NOWHERE(10, 10);

class UISystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes(TypeRegistry::Global());
        engine.AddSystem(std::make_unique<Display>());
        auto system = std::make_unique<UISystem>();
        // Taken before the move, after which the engine owns the system and the local pointer is
        // empty.
        ui = system.get();
        engine.AddSystem(std::move(system));

        LoadErrors errors;
        for (SceneObject* prototype :
             engine.Assets().LoadPrototypes(Json::parse(SCREEN), "ui.json", "", errors)) {
            SceneObject& root = Instantiate(*prototype);
            // Nested buttons such as Child are found too. The name is captured by value, so the
            // listener needs nothing from the loop once it has ended.
            for (UIButton* button : root.GetBehavioursInChildren<UIButton>()) {
                const std::string name = button->GetSceneObject().Name();
                button->AddClickListener([this, name] { clicks.push_back(name); });
            }
        }
        ASSERT_TRUE(errors.Empty()) << errors.Describe();
    }

    // Tries the path under each root in turn, so callers needn't know which canvas holds the
    // button. An unknown path throws, which fails the test with the path in the message.
    UIButton& Button(const std::string& path) {
        for (std::size_t i = 0; i < engine.ActiveScene().RootCount(); ++i) {
            if (SceneObject* object = engine.ActiveScene().Root(i)->FindChild(path)) {
                return *object->GetBehaviour<UIButton>();
            }
        }
        throw std::runtime_error("no button " + path);
    }

    // Asks the UI directly, without a press or a frame. No button at the point gives an empty
    // name.
    std::string NameAt(const Vec2& point) const {
        UIButton* button = ui->ButtonAt(point);
        return button != nullptr ? button->GetSceneObject().Name() : "";
    }

    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    Engine engine;
    // Taken from engine, so it must stay declared below it.
    Input& input = engine.GetInput();
    UISystem* ui = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UISystemTest, ThePressGoesToTheTopmostElementUnderThePointer) {
    // Child and Parent share the centre (270, 180). At x 180, 90 to the left, the point is outside
    // Child's 50 but still inside Parent's 200. Side and Popup both lie at x 470, where the canvas
    // with sort order 5 wins. Caption comes after Child and stretches over the parent, so a text
    // that took presses would hide both.
    const std::pair<Vec2, const char*> cases[] = {
        {FRONT, "Front"},  // a later sibling is over an earlier one
        {BACK_ONLY, "Back"},
        {{270, 180}, "Child"},  // a child is over its parent, and a caption does not get in the way
        {{180, 180}, "Parent"},
        {{270, 780}, ""},           // a dialog's image hides the button under it
        {{70, 780}, "Glassed"},     // an image that lets the pointer through does not
        {{70, 480}, "IconButton"},  // an image inside a button presses that button
        {{470, 480}, "Popup"},      // a higher canvas is over a lower one, whatever the scene order
        {NOWHERE, ""},
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(NameAt(point), expected) << point.x << ", " << point.y;
    }
}

// One change made to Front before it is pressed, and who gets the press then.
struct StateCase {
    const char* what;
    std::function<void(UIButton&)> change;
    const char* pressed;  // the button that takes a press at FRONT
    bool gameSees;        // the press reaches the game
};

TEST_F(UISystemTest, OnlyAShownEnabledInteractableButtonIsPressedAndNoButtonLetsThePressThrough) {
    // A button that is not interactable stays in the way, so nothing is pressed, while a hidden or
    // disabled one drops out and Back behind it takes the press. Either way the press has landed
    // on the UI, so the game sees none of these.
    const StateCase cases[] = {
        {"as laid out", [](UIButton&) {}, "Front", false},
        // Back stays covered, and a greyed-out button is still in the way of the finger.
        {"not interactable", [](UIButton& b) { b.SetInteractable(false); }, "", false},
        {"hidden", [](UIButton& b) { b.GetSceneObject().SetActive(false); }, "Back", false},
        {"disabled", [](UIButton& b) { b.SetEnabled(false); }, "Back", false},
    };
    for (const StateCase& test : cases) {
        UIButton& front = Button("Front");
        test.change(front);
        input.PressPointer(0, FRONT);
        Frame();
        UIButton* pressed = ui->PressedButton();
        EXPECT_EQ(pressed != nullptr ? pressed->GetSceneObject().Name() : "", test.pressed) << test.what;
        EXPECT_EQ(input.GetPointerDown(0), test.gameSees) << test.what << ": the game sees the press";
        // The press has to end before the next case, or the next one would begin with the pointer
        // still held.
        input.ReleasePointer(0, FRONT);
        Frame();

        // Sets back all three states, whichever of them the case changed.
        front.SetInteractable(true);
        front.SetEnabled(true);
        front.GetSceneObject().SetActive(true);
    }
}

// The button here is the pointer's, 0 for the first and 1 for the second, not a UI button.
struct WholePressCase {
    const char* what;
    int button;
    Vec2 down;
    bool gameSees;
};

// What the game reads of one press, frame by frame: down, two moves, the release.
TEST_F(UISystemTest, APressThatLandsOnTheUiNeverReachesTheGameFromDownToUp) {
    // The game is shut out by anything that takes the pointer, not just by a button: a dialog's
    // background counts, and so does the second pointer button, which clicks nothing here.
    const WholePressCase cases[] = {
        {"a button", 0, FRONT, false},
        {"a dialog's background, over a button", 0, {270, 780}, false},
        {"a button under glass", 0, {70, 780}, false},
        {"the second button on a button", 1, FRONT, false},
        {"the second button on a dialog's background", 1, {300, 800}, false},
        {"the road", 0, NOWHERE, true},
        {"the road, second button", 1, NOWHERE, true},
    };
    for (const WholePressCase& test : cases) {
        const int b = test.button;
        input.PressPointer(b, test.down);
        Frame();
        EXPECT_EQ(input.GetPointerDown(b), test.gameSees) << test.what << ": down";
        // Both moves are measured from the point of the press. From FRONT the second ends at x
        // 570, off the 540 wide screen, and the press must still belong to whoever got it on the
        // way down.
        for (const float dx : {40.0f, 300.0f}) {  // the second move leaves the element
            input.MovePointer(test.down + Vec2(dx, 0.0f));
            Frame();
            EXPECT_EQ(input.GetPointer(b), test.gameSees) << test.what << ": held after a move of " << dx;
        }
        input.ReleasePointer(b, test.down + Vec2(300.0f, 0.0f));
        Frame();
        EXPECT_EQ(input.GetPointerUp(b), test.gameSees) << test.what << ": up";
        // One more frame lets the release pass before the next case presses again.
        Frame();
    }
}

TEST_F(UISystemTest, APressOnTheUiLeavesAPressOfAnotherButtonWithTheGame) {
    input.PressPointer(1, NOWHERE);  // the orbit drag, on the road
    Frame();
    input.PressPointer(0, FRONT);  // a tap on a button meanwhile
    Frame();
    // Presses are claimed per pointer button: the UI holds 0 while 1 stays with the game, and the
    // release of 0 below doesn't end 1.
    EXPECT_FALSE(input.GetPointer(0));
    EXPECT_TRUE(input.GetPointer(1)) << "the drag goes on under the tap";
    input.ReleasePointer(0, FRONT);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    EXPECT_TRUE(input.GetPointer(1));
}

// A press and its release, with an optional change to Front while it is held. The list holds the
// names expected to be clicked, and is empty where the press must come to nothing.
struct PressCase {
    const char* what;
    Vec2 down;
    Vec2 up;
    std::function<void(UIButton& front)> meanwhile;
    std::vector<std::string> clicks;
};

TEST_F(UISystemTest, AButtonIsClickedWhenThePointerGoesDownAndUpOverIt) {
    // Down and up must both fall on the same button, which must still be shown and interactable at
    // the release. Letting go over Back clicks neither Front nor Back.
    const PressCase cases[] = {
        {"down and up over it", FRONT, FRONT, nullptr, {"Front"}},
        {"up over another", FRONT, BACK_ONLY, nullptr, {}},
        {"down elsewhere, up over it", NOWHERE, FRONT, nullptr, {}},
        {"made not interactable while held", FRONT, FRONT, [](UIButton& b) { b.SetInteractable(false); }, {}},
        {"hidden while held", FRONT, FRONT, [](UIButton& b) { b.GetSceneObject().SetActive(false); }, {}},
    };
    for (const PressCase& test : cases) {
        // The listeners add to one list for the whole test, so each case starts by emptying it.
        clicks.clear();
        input.PressPointer(0, test.down);
        Frame();
        EXPECT_TRUE(clicks.empty()) << test.what << ": nothing is clicked on the way down";
        Frame();
        // These cases press either a button or open ground, so exactly one side has the press.
        // This would not hold for a dialog's background, which has no button to press and yet
        // keeps the press from the game.
        EXPECT_EQ(input.GetPointer(0), ui->PressedButton() == nullptr)
            << test.what << ": the game sees what the UI left";
        // An empty function stands for no change, and calling it would throw.
        if (test.meanwhile) {
            test.meanwhile(Button("Front"));
        }
        input.ReleasePointer(0, test.up);
        Frame();
        EXPECT_EQ(clicks, test.clicks) << test.what;
        // The UI lets go of the button on every release, whether or not it led to a click.
        EXPECT_EQ(ui->PressedButton(), nullptr) << test.what;

        // The lookup has to find Front even while it is inactive, as the last case leaves it
        // hidden until the next line.
        Button("Front").SetInteractable(true);
        Button("Front").GetSceneObject().SetActive(true);
    }
}

TEST_F(UISystemTest, ScriptedTapsClickButtonsByNameAndWarnOfUnknownOnes) {
    Button("Side").SetInteractable(false);
    LogCapture log;
    // All four taps wait for the same frame and are taken in the order given. Covered is clicked
    // although Dialog lies over it, whereas Side is refused for not being interactable, so there
    // are two clicks and two warnings.
    input.TapButton("Front");
    input.TapButton("Covered");  // a tap by name needs no clear view of the button
    input.TapButton("Nobody");
    input.TapButton("Side");
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Covered"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("\"Nobody\""));
    EXPECT_TRUE(log.Contains("\"Side\""));
    // Taking the taps also removes them, so an empty result here means that the UI system had
    // already collected them during the frame.
    EXPECT_TRUE(input.TakeButtonTaps().empty()) << "the UI took the frame's taps";
}

TEST_F(UISystemTest, ATapFindsAButtonOnlyWhileItsObjectIsActiveAndTheButtonEnabled) {
    LogCapture log;
    Button("Front").GetSceneObject().SetActive(false);
    Button("Side").SetEnabled(false);
    input.TapButton("Front");
    input.TapButton("Side");
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    Button("Front").GetSceneObject().SetActive(true);
    Button("Side").SetEnabled(true);
    // Side is tapped first although Front comes earlier in the scene, so the expected list shows
    // that clicks follow the order of the taps. The taps refused above are not tried again, or
    // there would be more than two clicks.
    input.TapButton("Side");
    input.TapButton("Front");
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Side", "Front"}));
}

TEST_F(UISystemTest, AClickThatReplacesTheSceneLeavesTheRestOfTheFrameSafe) {
    // Added after the fixture's own listener, so the name is recorded before the scene is
    // replaced.
    Button("Front").AddClickListener([this] { engine.ReplaceActiveScene("Next"); });
    LogCapture log;
    input.TapButton("Front");
    // Waits for the same frame as the tap on Front. By the time it is handled the scene that held
    // Back has gone, so the name must be looked up afresh and end in a warning.
    input.TapButton("Back");
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    EXPECT_TRUE(log.Contains("\"Back\"")) << "the second tap found its button gone";

    // The old Front stood at this point. Nothing may be pressed there now, which shows that the UI
    // keeps no button of the replaced scene.
    input.PressPointer(0, FRONT);
    Frame();
    EXPECT_EQ(ui->PressedButton(), nullptr);
}

}  // namespace
}  // namespace tw
