/*
 * Drives the message controller through the global game events and checks what the player would
 * see and what is stored. A test initialises the controller, raises a level load, level end or
 * loss, then reads the panel, taps its button and looks at the events the tap raised. The fixture
 * builds one engine with a screen and a canvas; tests that need a fresh store or other settings
 * build a second engine on the same folder. Game events are shared by the process, so each
 * controller that was initialised is shut down again before its engine goes away.
 */
#include "presentation/UIMessageController.h"

#include "PresentationTestSupport.h"
#include "core/GameEvents.h"
#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "presentation/UIMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

// One frame of this length is meant to run exactly one fixed step, which lets the tests count
// rises in frames.
constexpr float FIXED_STEP = 0.02f;
constexpr int SCREEN_WIDTH = 540;
constexpr int SCREEN_HEIGHT = 800;

const std::string TUTORIAL = "Swipe <#FFF700>LEFT</color> and <#FFF700>RIGHT</color> to move";
const std::string REPLAY = "<#F400FF>OOPS!</color>\nTry again!";

// The number is wider than int because the largest stored selection, 2147483647, is shown as
// 2147483648.
std::string LevelStart(long long number) {
    return "<#FFF700>LEVEL " + std::to_string(number) + "</color>\n\nTap the button to start!";
}

std::string Reward(int gems) {
    return "GET <#F400FF>" + std::to_string(gems) + " GEMS</color>\nand go to the next level!";
}

/// Counts what the messages' buttons raise.
struct ButtonSpy {
    // The handlers are bound to this address, so a spy must not be copied or moved while it is
    // subscribed.
    ButtonSpy() {
        GameEvents::OnLevelStartClick.Subscribe(this, &ButtonSpy::Started);
        GameEvents::OnReplayBtn.Subscribe(this, &ButtonSpy::Replayed);
        GameEvents::OnLevelRewardCollected.Subscribe(this, &ButtonSpy::Collected);
    }
    ~ButtonSpy() {
        GameEvents::OnLevelStartClick.Unsubscribe(this, &ButtonSpy::Started);
        GameEvents::OnReplayBtn.Unsubscribe(this, &ButtonSpy::Replayed);
        GameEvents::OnLevelRewardCollected.Unsubscribe(this, &ButtonSpy::Collected);
    }
    void Started() { ++starts; }
    void Replayed() { ++replays; }
    // Keeping the values rather than a count lets a test check both the amount and how often it
    // was raised.
    void Collected(int value) { rewards.push_back(value); }

    int starts = 0;
    int replays = 0;
    std::vector<int> rewards;
};

class UIMessageControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterPresentationTypes();
        // The paths in UIMessage, such as Button/Caption, name the children declared below, so
        // renaming a child means changing its path too.
        folder.Write("templates/message.json", R"({
            "name": "OneButtonMessage",
            "components": [{"type": "UIRect", "_size": [480, 320]},
                           {"type": "UIMessage", "_message": {"object": "Text"},
                            "_buttonMessage": {"object": "Button/Caption"}, "_button": {"object": "Button"}}],
            "children": [
                {"name": "Text", "components": [{"type": "UIRect"}, {"type": "UIText"}]},
                {"name": "Button",
                 "components": [{"type": "UIRect"}, {"type": "UIImage"}, {"type": "UIButton"}],
                 "children": [{"name": "Caption",
                               "components": [{"type": "UIRect"}, {"type": "UIText"}]}]}]})");
        auto display = std::make_unique<Display>();
        // The panel's starting height comes from the screen height: 800 pixels put it at -2.5 *
        // 800 = -2000.
        display->SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine.AddSystem(std::move(display));
        SceneObject& ui = engine.ActiveScene().CreateObject("UI");
        ui.AddBehaviour<Canvas>();
        controller = ui.AddBehaviour<UIMessageController>();
        level = engine.ActiveScene().CreateObject("Level").AddBehaviour<Level>();
    }

    // The order matters: the controller and the spy must both have let go of their handlers before
    // the count is checked. The final Clear also runs after a failed check, so a leaked handler
    // cannot reach the next test.
    void TearDown() override {
        controller->DeInitialize();
        spy.reset();
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
        GameEvents::Clear();
    }

    // Left to each test rather than done in SetUp, so that a test can store values first, or leave
    // this controller uninitialised and use one of its own. The duration goes into the JSON as
    // decimal text, 0.5 as 0.500000.
    void Initialize(float showMessageDuration = 0.5f) {
        controller->Initialize(test::LoadGameData(
            engine, R"({"_oneButtonMessage": "templates/message.json", "_showMessageDuration": )" +
                        std::to_string(showMessageDuration) + "}"));
    }

    PersistentStore& Store() { return engine.Store(); }
    UIMessage& Message() const { return *controller->Message(); }
    bool PanelShown() const { return Message().GetSceneObject().ActiveSelf(); }
    bool CurtainsShown() const { return controller->Curtains()->GetSceneObject().ActiveSelf(); }
    std::string Text() const { return Message().MessageText()->Text(); }
    std::string Caption() const { return Message().ButtonText()->Text(); }
    float PanelY() const { return Message().GetSceneObject().LocalPosition().y; }
    void Tap() const { Message().Button()->Click(); }
    /// Runs frames of one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(FIXED_STEP);
        }
    }

    // Members are built in this order and destroyed in reverse: the engine takes the folder's path
    // when it is built and is gone before the folder is removed.
    test::ScratchDataFolder folder;
    Engine engine{folder.Path()};
    UIMessageController* controller = nullptr;
    Level* level = nullptr;
    // Optional so that TearDown can end the subscriptions before the handlers are counted, and
    // built in place because its handlers hold its address.
    std::optional<ButtonSpy> spy{std::in_place};
};

TEST_F(UIMessageControllerTest, FirstRunShowsTheTutorialThenTheLevelStartAndLaterOnlyTheLevelStart) {
    Initialize();
    GameEvents::LevelLoad(*level);
    EXPECT_EQ(Text(), TUTORIAL);
    EXPECT_EQ(Caption(), "OK");

    Tap();
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(Store().GetInt("TutorialIsShown", -1), 1);
    EXPECT_TRUE(PanelShown()) << "the level-start message follows at once";
    EXPECT_TRUE(CurtainsShown());
    EXPECT_EQ(Text(), LevelStart(1));
    EXPECT_EQ(Caption(), "START");
    EXPECT_EQ(spy->starts, 0) << "OK does not start the level";

    Tap();
    EXPECT_EQ(spy->starts, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(CurtainsShown());

    // The tap on START dismissed the last message, so this load is not dropped and meets the
    // stored 1.
    GameEvents::LevelLoad(*level);
    EXPECT_EQ(Text(), LevelStart(1)) << "the tutorial is shown once";
}

// Values other than 1, such as 0 and 2, count as not yet shown, so the check is for equality and
// not for non-zero.
TEST_F(UIMessageControllerTest, TutorialCountsAsShownOnlyWhenStoredAsExactlyOne) {
    const struct {
        std::optional<int> stored;
        bool tutorial;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        Engine run(folder.Path());  // a store of its own
        if (c.stored) {
            run.Store().SetInt("TutorialIsShown", *c.stored);
        }
        SceneObject& ui = run.ActiveScene().CreateObject("UI");
        UIMessageController& messages = *ui.AddBehaviour<UIMessageController>();
        messages.Initialize(test::LoadGameData(run, R"({"_oneButtonMessage": "templates/message.json"})"));
        // The level belongs to the fixture's engine and serves here just as the argument of the
        // event. The fixture's own controller is not initialised in this test.
        GameEvents::LevelLoad(*level);
        EXPECT_EQ(messages.Message()->MessageText()->Text(), c.tutorial ? TUTORIAL : LevelStart(1));
        // Must come before the engine of this case is destroyed at the end of the loop body, as
        // the next case raises the same global event.
        messages.DeInitialize();
    }
}

TEST_F(UIMessageControllerTest, LevelStartShowsTheStoredSelectionPlusOne) {
    Store().SetInt("TutorialIsShown", 1);
    Initialize();
    const struct {
        std::optional<int> selectLevel;
        // The selection is stored counting from 0 and shown counting from 1. The last case shows
        // that the addition is not done in int, where it would overflow.
        long long shown;
    } cases[] = {{std::nullopt, 1}, {0, 1}, {4, 5}, {14, 15}, {2147483647, 2147483648LL}};
    // The cases share one store, so the one with nothing stored has to come first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.selectLevel) {
            Store().SetInt("SelectLevel", *c.selectLevel);
        }
        GameEvents::LevelLoad(*level);
        EXPECT_EQ(Text(), LevelStart(c.shown));
        // Dismisses the message; otherwise the next load would be dropped and the old text would
        // stay.
        Tap();
    }
}

TEST_F(UIMessageControllerTest, RewardMessageCollectsTheRewardItShows) {
    Initialize();
    // A reward of 0 still gets its message and is still collected, as a value of 0.
    for (int reward : {0, 35}) {
        SCOPED_TRACE(reward);
        GameEvents::LevelEnd(reward);
        EXPECT_EQ(Text(), Reward(reward));
        EXPECT_EQ(Caption(), "NEXT LEVEL");
        EXPECT_TRUE(spy->rewards.empty()) << "nothing is collected before the tap";
        Tap();
        Tap();  // the button is armed for one tap only
        EXPECT_EQ(spy->rewards, std::vector<int>{reward});
        spy->rewards.clear();
    }
}

// The count grows when the selection equals it: 3 and 3 give 4, while 3 and 1 leave 3. With
// nothing stored both count as 0, which gives 1. At the largest int the count stays put instead of
// overflowing.
TEST_F(UIMessageControllerTest, RewardRequestUnlocksTheNextLevelOnlyAfterTheHighestUnlockedOne) {
    const struct {
        const char* situation;
        std::optional<int> unlocked;
        std::optional<int> selected;
        bool messageAlreadyUp;
        int unlockedAfter;
    } cases[] = {
        {"highest unlocked level won", 3, 3, false, 4},
        {"earlier level won", 3, 1, false, 3},
        {"first level of a first run", std::nullopt, std::nullopt, false, 1},
        {"reward message dropped", 3, 3, true, 4},
        {"count already at the largest number", 2147483647, 2147483647, false, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        Engine run(folder.Path());
        if (c.unlocked) {
            run.Store().SetInt("UnLockedLevels", *c.unlocked);
        }
        if (c.selected) {
            run.Store().SetInt("SelectLevel", *c.selected);
        }
        UIMessageController& messages =
            *run.ActiveScene().CreateObject("UI").AddBehaviour<UIMessageController>();
        messages.Initialize(test::LoadGameData(run, R"({"_oneButtonMessage": "templates/message.json"})"));
        if (c.messageAlreadyUp) {
            // Puts the replay message up first, so the level end finds the panel taken. The unlock
            // must be stored even though its message is dropped.
            GameEvents::GameLoose();
        }
        GameEvents::LevelEnd(12);
        EXPECT_EQ(run.Store().GetInt("UnLockedLevels"), c.unlockedAfter) << "before any tap";
        EXPECT_EQ(messages.Message()->MessageText()->Text(), c.messageAlreadyUp ? REPLAY : Reward(12));
        messages.DeInitialize();
    }
}

TEST_F(UIMessageControllerTest, RequestsWhileAMessageIsUpAreDroppedAndOneTapRaisesOnce) {
    Initialize();
    GameEvents::GameLoose();
    EXPECT_EQ(Text(), REPLAY);
    EXPECT_EQ(Caption(), "REPLAY");
    // With the default 0.5 s a rise is 80 units. The first comes with the request and three more
    // follow, so the panel stands at -2000 + 4 * 80 = -1680; a restarted rise would put it back at
    // -1920.
    Steps(3);
    const float risen = PanelY();

    GameEvents::GameLoose();  // a wipe-out reports itself more than once
    GameEvents::LevelEnd(7);
    GameEvents::LevelLoad(*level);
    EXPECT_EQ(Text(), REPLAY);
    EXPECT_EQ(PanelY(), risen) << "the rise is not restarted";

    Tap();
    Tap();
    EXPECT_EQ(spy->replays, 1);
    EXPECT_TRUE(spy->rewards.empty()) << "the dropped reward message never runs its action";

    GameEvents::GameLoose();
    EXPECT_TRUE(PanelShown()) << "shown again once the last one was dismissed";
}

// The distance of 2000 is split by duration / step. For 0.5 s that is 25 rises of 80, ending on 0.
// For 0.51 s it is 25.5, so a rise is about 78.43: after 25 the panel is still about 39 below the
// centre, and the 26th leaves it about 39 above.
TEST_F(UIMessageControllerTest, PanelRisesFromBelowTheScreenOneStepPerFixedStep) {
    const struct {
        float duration;
        int rises;
        float restingY;  // where the last rise leaves the panel
    } cases[] = {
        {0.5f, 25, 0.0f},                                // a whole number of steps ends on the centre
        {0.51f, 26, 26.0f * 2000.0f / 25.5f - 2000.0f},  // otherwise less than one step above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Engine run(folder.Path());
        auto display = std::make_unique<Display>();
        display->SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        run.AddSystem(std::move(display));
        UIMessageController& messages =
            *run.ActiveScene().CreateObject("UI").AddBehaviour<UIMessageController>();
        ASSERT_EQ(messages.MessageSpawnPos(), Vec2(0.0f, -2.5f * SCREEN_HEIGHT));
        messages.Initialize(test::LoadGameData(run, R"({"_oneButtonMessage": "templates/message.json",
                                                        "_showMessageDuration": )" +
                                                        std::to_string(c.duration) + "}"));
        GameEvents::GameLoose();
        const SceneObject& panel = messages.Message()->GetSceneObject();
        const float step = 2000.0f / (c.duration / FIXED_STEP);
        EXPECT_FLOAT_EQ(panel.LocalPosition().y, -2000.0f + step) << "the first rise comes at once";

        // Starts at 2 because the request itself already made the first rise. The tolerance
        // absorbs the rounding that adds up over repeated float additions.
        for (int rise = 2; rise <= c.rises; ++rise) {
            run.RunFrame(FIXED_STEP);
            ASSERT_NEAR(panel.LocalPosition().y, -2000.0f + rise * step, 1e-2f) << rise;
        }
        EXPECT_NEAR(panel.LocalPosition().y, c.restingY, 1e-2f);
        // Extra frames after the last rise show that the movement has ended and not merely passed
        // this height.
        for (int i = 0; i < 5; ++i) {
            run.RunFrame(FIXED_STEP);
        }
        EXPECT_NEAR(panel.LocalPosition().y, c.restingY, 1e-2f) << "and stays there";
        EXPECT_EQ(panel.LocalPosition().x, 0.0f);
        messages.DeInitialize();
    }
}

TEST_F(UIMessageControllerTest, ATapDuringTheRiseLeavesTheNextMessageRestingOnTheCentre) {
    Initialize();
    GameEvents::LevelLoad(*level);
    // With the rise made by the request this is 11 rises, so the panel is at -2000 + 11 * 80 =
    // -1120 when it is tapped.
    Steps(10);
    Tap();  // OK, half-way up: the level-start message follows on the same panel
    ASSERT_EQ(Text(), LevelStart(1));
    // More than the 24 steps the second rise still needs. A first rise left running would move the
    // same panel as well and spoil its resting place.
    Steps(40);
    EXPECT_EQ(PanelY(), 0.0f);
}

TEST_F(UIMessageControllerTest, CurtainCoversTheScreenFromInitialisationUntilAMessageIsDismissed) {
    Initialize();
    UIImage* curtains = controller->Curtains();
    ASSERT_NE(curtains, nullptr);
    const SceneObject& object = curtains->GetSceneObject();
    EXPECT_EQ(object.Name(), "Curtains");
    EXPECT_EQ(object.Parent(), &controller->GetSceneObject());
    EXPECT_EQ(object.LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(curtains->Color(), (Rgba{0.0f, 0.0f, 0.0f, 0.9f}));
    const UIRect* rect = object.GetBehaviour<UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->ScreenRect(), (PixelRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}));
    // Whatever the window becomes, the layout's scale with it.
    for (const Vec2 size : {Vec2(1280, 720), Vec2(360, 640), Vec2(1080, 2400)}) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // No frame runs after the size changes, so the rectangle has to follow the screen at once.
        EXPECT_EQ(rect->ScreenRect(), (PixelRect{0, 0, size.x, size.y}));
    }
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(PanelShown()) << "the panel waits, hidden, for the first message";

    GameEvents::GameLoose();
    Tap();
    EXPECT_FALSE(CurtainsShown());
    GameEvents::LevelEnd(1);
    EXPECT_TRUE(CurtainsShown());
}

TEST_F(UIMessageControllerTest, DeInitializeStopsTheMessages) {
    Initialize();
    controller->DeInitialize();
    // Drops the spy's handlers, so that those left in the count could only be the controller's.
    spy.reset();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
    GameEvents::LevelLoad(*level);
    GameEvents::GameLoose();
    // The panel is still read after the shutdown, so DeInitialize must leave the message object
    // reachable. TearDown then calls DeInitialize a second time, which must do no harm.
    EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace tw
