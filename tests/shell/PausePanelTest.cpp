// The pause panel of the gameplay scene: its button, its buttons and the back key.

#include "shell/GameManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/services/Application.h"
#include "platform/time/Time.h"
#include "shell/BGMusic.h"
#include "shell/DonotDestroy.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::ShellWorld;
using test::Shown;

// Starts each test in the gameplay scene with the panel hidden. The manager belongs to that scene,
// so the pointer holds as long as the test loads no other scene.
class PausePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Load("CoreScene_Demo");
        world.Frames(2);
        manager = world.Find<GameManager>();
        // A fatal failure in SetUp makes googletest skip the test's body, so the tests can use the
        // manager without checking it.
        ASSERT_NE(manager, nullptr);
        ASSERT_FALSE(Shown(manager->PausePanel()));
    }

    ShellWorld world;
    GameManager* manager = nullptr;
};

TEST_F(PausePanelTest, ThePauseButtonShowsThePanelWhileTheGameGoesOnAndContinueHidesIt) {
    world.Tap("PauseButton");
    EXPECT_TRUE(Shown(manager->PausePanel()));
    const double before = world.engine.GetClock().GameTime();
    // Thirty frames of 1/60 s are half a second in which a stopped clock would show.
    world.Frames(30);
    EXPECT_GT(world.engine.GetClock().GameTime(), before) << "the game goes on behind the panel";
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    world.Tap("ContinueButton");
    EXPECT_FALSE(Shown(manager->PausePanel()));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(world.engine.App().QuitRequested());
}

TEST_F(PausePanelTest, TheBackKeyShowsThePanelAndASecondPressGoesOn) {
    world.Press(Key::Escape);
    EXPECT_TRUE(Shown(manager->PausePanel()));
    // Press also releases the key and runs a frame for that, so this counts as a new press and not
    // as a key held down.
    world.Press(Key::Escape);
    EXPECT_FALSE(Shown(manager->PausePanel()));
}

TEST_F(PausePanelTest, ThePanelsHandlersAreBoundToItsButtons) {
    std::vector<std::string> bound;
    // The panel is hidden at this point, so the search has to include inactive objects.
    for (const UIButton* button : manager->PausePanel()->GetBehavioursInChildren<UIButton>(true)) {
        for (const ButtonBinding& binding : button->Bindings()) {
            bound.push_back(button->GetSceneObject().Name() + " " + binding.operation);
        }
    }
    // The vectors are compared in order, so this also fixes the order of the buttons in the panel
    // and rules out extra bindings.
    EXPECT_EQ(bound, (std::vector<std::string>{"ContinueButton Continue", "PrevMusicButton PrevMusic",
                                               "MusicPauseButton MusicPause", "NextMusicButton NextMusic",
                                               "HomeButton Home"}));
}

TEST_F(PausePanelTest, QuitOnThePanelQuitsTheApplication) {
    world.Tap("PauseButton");
    world.Tap("HomeButton");
    EXPECT_TRUE(world.engine.App().QuitRequested());
}

TEST_F(PausePanelTest, TheMusicButtonsOnThePanelStepTheHoldersPlayer) {
    world.Tap("PauseButton");
    world.Tap("NextMusicButton");
    EXPECT_EQ(BGMusic::Current()->TrackIndex(), 1);
    world.Tap("PrevMusicButton");
    world.Tap("PrevMusicButton");
    // From 1 the two steps back go to 0 and then wrap round to 2, the last of three tracks.
    EXPECT_EQ(BGMusic::Current()->TrackIndex(), 2);
    world.Tap("MusicPauseButton");
    EXPECT_TRUE(DonotDestroy::Instance()->AudioObject()->GetBehaviour<AudioSource>()->IsPaused());
}

}  // namespace
}  // namespace tw
