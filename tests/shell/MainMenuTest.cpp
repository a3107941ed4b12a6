// The main menu on the shipped menu scene: the level grid, the panels and their buttons, the back key.

#include "shell/Main_start.h"

#include "core/GameData.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/StoreKeys.h"
#include "platform/log/Log.h"
#include "platform/services/Application.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::ShellWorld;
using test::Shown;

// The number of level buttons the shipped menu scene is expected to hold, whatever the stored
// progress.
constexpr int LEVEL_BUTTONS = 15;

// The number of enabled buttons is the stored count plus one, held to the 15 that exist: 3 enables
// buttons 0 to 3, and both 15 and 20 enable 15. Nothing stored acts like 0, and -1 enables none.
TEST(MainMenuTest, TheLevelGridEnablesExactlyTheUnlockedLevelsAndShowsTheRestLocked) {
    struct Case {
        std::optional<int> unlocked;  // nothing stored when empty
        int enabled;
    };
    for (const Case& c :
         std::vector<Case>{{std::nullopt, 1}, {0, 1}, {3, 4}, {14, 15}, {15, 15}, {20, 15}, {-1, 0}}) {
        SCOPED_TRACE(c.unlocked ? std::to_string(*c.unlocked) : std::string("nothing stored"));
        // A new world for each case keeps the stored count of one case out of the next.
        ShellWorld world;
        if (c.unlocked) {
            // Stored before the scene loads, so the menu finds the value however early it reads
            // it.
            world.engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, *c.unlocked);
        }
        world.Load("Main_Menu");
        world.Frames(1);
        world.Tap("PlayButton");
        const Main_start* menu = world.Find<Main_start>();
        ASSERT_NE(menu, nullptr);
        // An ASSERT, because the loop below indexes the list up to this size.
        ASSERT_EQ(menu->LevelButtons().size(), static_cast<std::size_t>(LEVEL_BUTTONS));
        for (int i = 0; i < LEVEL_BUTTONS; ++i) {
            const UIButton* button = menu->LevelButtons()[static_cast<std::size_t>(i)].Get();
            ASSERT_NE(button, nullptr);
            const SceneObject& object = button->GetSceneObject();
            EXPECT_EQ(object.Name(), "Level " + std::to_string(i + 1));
            EXPECT_EQ(button->Interactable(), i < c.enabled) << "button " << i;
            EXPECT_EQ(object.FindChild("Lock")->ActiveSelf(), i >= c.enabled) << "the lock of button " << i;
        }
    }
}

TEST(MainMenuTest, AnUnlockedButtonLooksDifferentFromALockedOne) {
    ShellWorld world;
    // A stored 0 opens just the first button, so button 0 is the open sample and 1 and 14 are
    // locked ones.
    world.engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, 0);
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("PlayButton");
    const Main_start* menu = world.Find<Main_start>();
    const auto face = [&](int i) {
        return menu->LevelButtons()[static_cast<std::size_t>(i)]
            ->GetSceneObject()
            .FindChild("Face")
            ->GetBehaviour<UIImage>()
            ->Color();
    };
    EXPECT_NE(face(0), face(1));
    // Two locked buttons far apart in the grid must share a colour, so the difference above comes
    // from the lock and not from the position.
    EXPECT_EQ(face(1), face(14));
}

/// Which of the menu's panels show.
struct Panels {
    bool main = false;
    bool levels = false;
    bool exit = false;
    bool info = false;
    // Compares the four flags, so one EXPECT_EQ also catches a panel that shows when it should
    // not.
    bool operator==(const Panels&) const = default;
};

// Lets a failed comparison print the flags by name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Panels& p) {
    return out << "{main " << p.main << ", levels " << p.levels << ", exit " << p.exit << ", info " << p.info
               << "}";
}

// The values are matched to the fields of Panels by position, so this order must follow the order
// of its declaration.
Panels ShownPanels(const Main_start& menu) {
    return {Shown(menu.MainPanel()), Shown(menu.LevelPanel()), Shown(menu.ExitPanel()),
            Shown(menu.InfoPanel())};
}

// Each case starts from a fresh menu and plays its steps in order. The exit dialog opens over the
// main panel, which stays shown, while the level and information panels replace it. The back key
// opens the dialog from the main panel and otherwise goes back one panel, so after ExitButton the
// first press closes the dialog and the second opens it again.
TEST(MainMenuTest, EachButtonAndTheBackKeyShowTheirPanels) {
    // Not a button name but a marker in the step lists, which the loop turns into a press of
    // Escape.
    const std::string BACK = "back key";
    struct Case {
        std::vector<std::string> steps;  // buttons tapped, or the back key pressed
        Panels shown;
    };
    const Panels main{true, false, false, false};
    const std::vector<Case> cases = {
        {{}, main},
        {{"PlayButton"}, {false, true, false, false}},
        {{"PlayButton", "LevelBackButton"}, main},
        {{"ExitButton"}, {true, false, true, false}},
        {{"ExitButton", "ExitNoButton"}, main},
        {{"ExitButton", "ExitCrossButton"}, main},
        {{"InfoButton"}, {false, false, false, true}},
        {{"InfoButton", "InfoBackButton"}, main},
        {{"ShareButton", "MoreGamesButton"}, {false, false, false, true}},
        {{BACK}, {true, false, true, false}},
        {{BACK, BACK}, main},
        {{"PlayButton", BACK}, main},
        {{"InfoButton", BACK}, main},
        {{"ExitButton", BACK, BACK}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& step : c.steps) {
            // Joined into one line, so that a failure names the whole path through the menu and
            // not just its last step.
            trace += step + "; ";
        }
        SCOPED_TRACE(trace);
        ShellWorld world;
        world.Load("Main_Menu");
        world.Frames(1);
        for (const std::string& step : c.steps) {
            if (step == BACK) {
                world.Press(Key::Escape);
            } else if (step == "ShareButton") {
                world.Tap("InfoButton");  // share and more games sit on the information panel
                world.Tap(step);
            } else {
                world.Tap(step);
            }
        }
        EXPECT_EQ(ShownPanels(*world.Find<Main_start>()), c.shown);
        // None of these paths taps the Yes button, so none of them may ask the application to
        // quit, the back key on the main panel included.
        EXPECT_FALSE(world.engine.App().QuitRequested());
    }
}

/// The operations that the buttons below the root call, each once however many buttons call it.
std::set<std::string> BoundOperations(const SceneObject& root) {
    std::set<std::string> operations;
    for (const UIButton* button : root.GetBehavioursInChildren<UIButton>(true)) {
        for (const ButtonBinding& binding : button->Bindings()) {
            operations.insert(binding.operation);
        }
    }
    return operations;
}

TEST(MainMenuTest, EveryHandlerOfTheMenuIsBoundToAButton) {
    ShellWorld world;
    world.Load("Main_Menu");
    const SceneObject* root = world.engine.ActiveScene().FindRoot("Main Menu UI");
    // An ASSERT, since the root is dereferenced in the next statement.
    ASSERT_NE(root, nullptr);
    const std::set<std::string> bound = BoundOperations(*root);
    // Bindings name their operations as text, so a renamed handler is not caught by the compiler;
    // its name has to be changed in the scene and here as well.
    for (const char* handler : {"StartBtn", "Lvl_back", "LvlSelection", "Exit_Pnl", "Exit_Yes", "Exit_No",
                                "Set_pnl_Cross", "info_btn", "Info_back", "Sound_On", "Sound_Off",
                                "Privacypolicy", "Rateus", "Rate_pnl", "Share", "Moregames"}) {
        EXPECT_EQ(bound.count(handler), 1u) << handler;
    }
    // Level button i chooses level i.
    const Main_start* menu = root->GetBehaviour<Main_start>();
    // The argument counts from 0 while the object names count from 1: the button named Level 1
    // passes 0. A single binding per button means a tap makes one choice.
    for (std::size_t i = 0; i < menu->LevelButtons().size(); ++i) {
        const std::vector<ButtonBinding>& bindings = menu->LevelButtons()[i]->Bindings();
        ASSERT_EQ(bindings.size(), 1u);
        EXPECT_EQ(bindings[0].operation, "LvlSelection");
        EXPECT_EQ(bindings[0].argument, std::optional<int>(static_cast<int>(i)));
        EXPECT_EQ(bindings[0].target.Get(), root);
    }
}

TEST(MainMenuTest, TheFreeRoamButtonShowsOnlyWhenTheDataHasThatScene) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("InfoButton");
    const SceneObject* button = world.Find<Main_start>()->InfoPanel()->FindChild("FreeRoamButton");
    ASSERT_NE(button, nullptr);
    // The expectation is taken from the data, so the test holds both with and without that scene.
    EXPECT_EQ(Shown(button), world.engine.HasScene("FreeRoam"));
}

TEST(MainMenuTest, TheExitDialogCoversTheMenuAndItsYesQuits) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    const SceneObject* play =
        world.engine.ActiveScene().FindFirst<Main_start>()->MainPanel()->FindChild("PlayButton");
    // The centre is taken before the dialog opens, and the same point is then probed twice: first
    // it must hit the play button, and with the dialog up it must not.
    const Vec2 playCentre = play->GetBehaviour<UIRect>()->ScreenRect().Center();
    const UISystem* ui = world.engine.FindSystem<UISystem>();
    EXPECT_EQ(ui->ButtonAt(playCentre), play->GetBehaviour<UIButton>());

    world.Tap("ExitButton");
    EXPECT_NE(ui->ButtonAt(playCentre), play->GetBehaviour<UIButton>())
        << "the dialog hides the menu's buttons";
    // Opening the dialog must not quit by itself; the request has to come from the Yes button.
    EXPECT_FALSE(world.engine.App().QuitRequested());
    world.Tap("ExitYesButton");
    EXPECT_TRUE(world.engine.App().QuitRequested());
}

TEST(MainMenuTest, ThePrivacyAndRateButtonsOpenTheLinksOfTheData) {
    ShellWorld world;
    std::vector<std::string> opened;
    // Records the address in place of opening it, and returns true to report success to the
    // caller.
    world.engine.App().SetLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("PrivacyButton");
    world.Tap("RateButton");
    // Comparing the whole list checks the order too, and that each tap opened one link.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://throngway.example/privacy",
                                                "https://throngway.example/rate"}));
}

TEST(MainMenuTest, AChoiceStoresTheLevelAtOnceAndLoadsTheGameOneAndAHalfSecondsLater) {
    ShellWorld world;
    world.engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, 5);
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("PlayButton");
    world.Tap("Level 4");
    EXPECT_EQ(world.engine.Store().GetInt(StoreKeys::SELECT_LEVEL), 3);
    const Main_start* menu = world.Find<Main_start>();
    EXPECT_TRUE(Shown(menu->LoadPanel()));
    EXPECT_FALSE(Shown(menu->LevelPanel()));
    // The key comes during the wait; the checks below show that the load still happens on time.
    world.Press(Key::Escape);
    EXPECT_TRUE(Shown(menu->LoadPanel())) << "the back key does not leave the loading panel";

    world.Seconds(Main_start::LOADING_SECONDS - 0.1);
    EXPECT_EQ(world.engine.ActiveScene().Name(), "Main_Menu");
    world.Seconds(0.15);
    EXPECT_EQ(world.engine.ActiveScene().Name(), "CoreScene_Demo");
}

/// What the stock held of a level and of its enemy men at the moment the level was announced.
struct StockAtLoad {
    // Runs as a handler of the level load event, so the figures are taken at the announcement,
    // before later frames can change the stock.
    void Note(Level& level) {
        const TemplateStock& stock = Engine::Current().Stock();
        const GameData& data = *level.GetSceneObject().GetScene()->FindFirst<LevelLoader>()->Data();
        // Idle clones are counted per template, which is identified by its root object.
        levelIdle = stock.IdleCount(*data.LevelPrefabs()[CHOSEN].Root());
        enemyMen = 0;
        for (const Crowd* crowd : level.EnemyCrowds()) {
            enemyMen += crowd->MenCount();
        }
        menIdle = 0;
        for (const TemplateRef<Man>& man : data.EnemyCharacterPrefabs()) {
            menIdle += stock.IdleCount(*man.Root());
        }
        noted = true;
    }
    // Index of the level tapped as Level 12, since stored selections count from 0.
    static constexpr int CHOSEN = 11;
    // Tells a handler that never ran from one that found nothing idle, as the counters start at 0
    // too.
    bool noted = false;
    std::size_t levelIdle = 0;
    std::size_t menIdle = 0;
    int enemyMen = 0;
};

// Compares the stock just before the load with what is left when the level is announced. The
// difference must be exactly the level and its enemy men, which shows that the clones were used
// and that nothing needless was made.
TEST(MainMenuTest, TheLoadingSecondsCloneTheChosenLevelWithItsEnemyMenAndItsLoadTakesThem) {
    ShellWorld world;
    // A count of 14 enables all 15 buttons, so Level 12 can be tapped.
    world.engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, 14);
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("PlayButton");
    world.Tap("Level 12");
    // Stops 0.1 s short of the load, when the choice has asked for its clones but the game scene
    // has not yet taken them.
    world.Seconds(Main_start::LOADING_SECONDS - 0.1);
    ASSERT_EQ(world.engine.ActiveScene().Name(), "Main_Menu");
    TemplateStock& stock = world.engine.Stock();
    // How much of it the loading seconds clone depends on the machine's speed (the stock clones in
    // each frame's spare real time): what is not cloned yet is cloned here, as ample spare time would.
    // Nothing but what the choice asked for is wanted in the menu, so the load must take it all.
    stock.FillAll();
    const std::size_t idleBefore = stock.TotalIdle();
    EXPECT_GT(idleBefore, 200u);

    StockAtLoad atLoad;
    GameEvents::OnLevelLoad.Subscribe(&atLoad, &StockAtLoad::Note);
    // Carries the world about 0.2 s past the end of the wait, so the load and its announcement
    // happen in here.
    world.Seconds(0.3);
    ASSERT_TRUE(atLoad.noted);
    EXPECT_EQ(world.engine.Store().GetInt(StoreKeys::SELECT_LEVEL), StockAtLoad::CHOSEN);
    EXPECT_EQ(atLoad.levelIdle, 0u) << "the level played is the clone made ahead";
    EXPECT_GT(atLoad.enemyMen, 200);
    // Men still idle, men taken and the one level must add up to the stock from before. With 250
    // men in the level and 10 left idle, for example, the stock must have held 261.
    EXPECT_EQ(atLoad.menIdle + static_cast<std::size_t>(atLoad.enemyMen) + 1, idleBefore)
        << "every enemy man is one made ahead, and nothing else was stocked";
}

// With nothing stored only the first button is enabled, so Level 2 is the nearest locked one.
TEST(MainMenuTest, ALockedLevelCannotBeChosen) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("PlayButton");
    LogCapture log;
    world.Tap("Level 2");
    // The default of -1 is no valid selection, so getting it back proves that the tap stored
    // nothing, not even 0.
    EXPECT_EQ(world.engine.Store().GetInt(StoreKeys::SELECT_LEVEL, -1), -1);
    EXPECT_TRUE(Shown(world.Find<Main_start>()->LevelPanel()));
}

}  // namespace
}  // namespace tw
