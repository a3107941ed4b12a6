// Whole headless runs from the splash: a scripted one through the menu into a level, and the bot's.

#include "app/GameSession.h"
#include "level/LevelLoader.h"
#include "level/StoreKeys.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"
#include "shell/GameManager.h"
#include "shell/Main_start.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tw {
namespace {

using test::Shown;

// Sets no start scene, so the session begins at the splash.
Options FromTheSplash() {
    Options options;
    options.headless = true;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.prefs = ":memory:";
    return options;
}

/// The first game time at which the active scene had that name, over a run of frames.
struct SceneTimes {
    // Call it after each frame. It tests whether a time is stored, not its value, so the first
    // sighting stays and later frames do not overwrite it. The times are exact to one frame.
    void See(Engine& engine, double time) {
        const std::string& name = engine.ActiveScene().Name();
        if (name == "Main_Menu" && !menu) {
            menu = time;
        }
        if (name == "CoreScene_Demo" && !game) {
            game = time;
        }
    }
    std::optional<double> menu;
    std::optional<double> game;
};

TEST(ShellFlowTest, AScriptedRunGoesFromTheSplashThroughTheMenuIntoTheChosenLevelAndItsPausePanel) {
    // The process id keeps test processes that run side by side from sharing a script.
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("throngway-shell-" + std::to_string(::getpid()) + ".jsonl");
    // One JSON object a line, with times in seconds of game time. The unnamed stream is destroyed
    // at the end of this statement, which flushes and closes the file before the session opens it.
    std::ofstream(script) << R"({"time": 2.5, "tap": "PlayButton"}
{"time": 3.0, "tap": "Level 3"}
{"time": 6.0, "tap": "PauseButton"}
{"time": 7.0, "tap": "ContinueButton"}
)";
    Options options = FromTheSplash();
    options.input = script.string();
    GameSession session(options);
    std::filesystem::remove(script);
    ASSERT_EQ(session.Error(), "");
    Engine& engine = session.GetEngine();
    // The value is the zero-based index of the highest open level, so 3 opens "Level 1" to "Level
    // 4". It has to be in the store before the menu is used.
    engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, 3);
    EXPECT_EQ(engine.ActiveScene().Name(), "Splash");

    SceneTimes times;
    // Both flags start at the opposite of what is expected, so a moment that was never sampled
    // fails the test.
    bool pauseShownAt6_5 = false;
    bool pauseShownAt7_5 = true;
    while (engine.GetClock().GameTime() < 8.0) {
        engine.RunFrame(1.0f / 60.0f);
        const double now = engine.GetClock().GameTime();
        times.See(engine, now);
        if (const GameManager* manager = engine.ActiveScene().FindFirst<GameManager>()) {
            // Frames are about 0.0167 s apart and this window is 0.02 s wide, so at least one
            // frame falls inside it. It lies half a second after the scripted tap, well clear of
            // the change.
            if (std::abs(now - 6.5) < 0.01) {
                pauseShownAt6_5 = Shown(manager->PausePanel());
            }
            if (std::abs(now - 7.5) < 0.01) {
                pauseShownAt7_5 = Shown(manager->PausePanel());
            }
        }
    }
    ASSERT_TRUE(times.menu.has_value());
    EXPECT_NEAR(*times.menu, 2.0, 0.05) << "the menu follows the splash's two seconds";
    ASSERT_TRUE(times.game.has_value());
    // The tap on the level comes at 3.0 s, so the scene is due at 4.5 s; the tolerance is three
    // frames.
    EXPECT_NEAR(*times.game, 3.0 + 1.5, 0.05) << "the game loads a second and a half after the choice";
    // Levels are stored from zero: "Level 3" is 2.
    EXPECT_EQ(engine.Store().GetInt(StoreKeys::SELECT_LEVEL), 2);
    const LevelLoader* loader = engine.ActiveScene().FindFirst<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->CurLvlInd(), 2);
    EXPECT_TRUE(pauseShownAt6_5);
    EXPECT_FALSE(pauseShownAt7_5);
}

TEST(ShellFlowTest, TheBotTapsFromTheSplashThroughTheMenuToTheHighestUnlockedLevelAndPlaysOn) {
    Options options = FromTheSplash();
    options.autoplay = true;
    // Made before the session, so that it catches the bot's lines from the start.
    LogCapture log;
    GameSession session(options);
    ASSERT_EQ(session.Error(), "");
    Engine& engine = session.GetEngine();
    engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, 3);
    // Leaves time after the splash and the level's loading for the bot to press START as well.
    while (engine.GetClock().GameTime() < 12.0) {
        engine.RunFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(log.Contains("[Autoplay] taps \"PlayButton\" on the main menu"));
    EXPECT_TRUE(log.Contains("[Autoplay] taps \"Level 4\" in the level grid"));
    EXPECT_EQ(engine.ActiveScene().Name(), "CoreScene_Demo");
    // The unlocked index 3 is the level labelled "Level 4", the highest one open.
    EXPECT_EQ(engine.Store().GetInt(StoreKeys::SELECT_LEVEL), 3);
    EXPECT_TRUE(log.Contains("[Autoplay] taps \"START\" on: LEVEL 4")) << "and it plays the level";
}

}  // namespace
}  // namespace tw
