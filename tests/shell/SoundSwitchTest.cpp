// The sound switch: what it writes and logs, what it silences, and that it holds from one run to the next.

#include "app/GameSession.h"
#include "level/StoreKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"
#include "shell/DonotDestroy.h"
#include "shell/Main_start.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::ShellWorld;
using test::Shown;

// Gives null when there is no holder, so a test can assert on it rather than crash.
AudioSource* MusicSource() {
    const DonotDestroy* holder = DonotDestroy::Instance();
    return holder != nullptr ? holder->AudioObject()->GetBehaviour<AudioSource>() : nullptr;
}

// Keeps the text and drops the rest of each line, so that a whole capture can be compared with a
// list of strings.
std::vector<std::string> PlainLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) {
        lines.push_back(line.text);
    }
    return lines;
}

TEST(SoundSwitchTest, OffWritesZeroLogsItAndSilencesMusicAndEffectsAndOnBringsThemBack) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    const Main_start* menu = world.Find<Main_start>();
    ASSERT_NE(MusicSource(), nullptr);
    EXPECT_TRUE(MusicSource()->IsPlaying()) << "a fresh install has sound";
    EXPECT_TRUE(Shown(menu->SoundOffButton()));
    EXPECT_FALSE(Shown(menu->SoundOnButton()));

    // Begins after the first frame, so the capture holds nothing but what the tap causes.
    LogCapture log;
    world.Tap("SoundOffButton");
    // Compares the whole capture: one line, and nothing logged beside it.
    EXPECT_EQ(PlainLines(log), std::vector<std::string>{"0"});
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(world.engine.Store().GetInt(StoreKeys::SOUND_STATE, -1), 0);
    EXPECT_TRUE(Shown(menu->SoundOnButton()));
    EXPECT_FALSE(Shown(menu->SoundOffButton()));
    // Two separate effects are checked: the music source is disabled, while the audio system as a
    // whole is muted for the effects.
    EXPECT_FALSE(MusicSource()->Enabled());
    EXPECT_FALSE(MusicSource()->IsPlaying());
    EXPECT_TRUE(world.Audio().IsMuted()) << "the effects are silenced too";

    // Without this the "0" from the first tap would still be in the list compared below.
    log.Clear();
    world.Tap("SoundOnButton");
    EXPECT_EQ(PlainLines(log), std::vector<std::string>{"1"});
    EXPECT_EQ(world.engine.Store().GetInt(StoreKeys::SOUND_STATE, -1), 1);
    EXPECT_TRUE(Shown(menu->SoundOffButton()));
    EXPECT_FALSE(Shown(menu->SoundOnButton()));
    EXPECT_TRUE(MusicSource()->IsPlaying());
    EXPECT_FALSE(world.Audio().IsMuted());
}

Options MenuOptions(const std::string& prefs) {
    Options options;
    options.headless = true;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.prefs = prefs;
    return options;
}

// Does for a session's engine what ShellWorld::Seconds does for its own. The 1e-9 absorbs rounding
// in the summed frame times, which could otherwise fall just short of the end and cost an extra
// frame.
void RunFor(Engine& engine, double seconds) {
    const double end = engine.GetClock().GameTime() + seconds;
    while (engine.GetClock().GameTime() + 1e-9 < end) {
        engine.RunFrame(ShellWorld::DT);
    }
}

TEST(SoundSwitchTest, SoundSwitchedOffStaysOffInTheNextRunFromTheSplashIntoTheGame) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("throngway-sound-" + std::to_string(::getpid()) + ".db");
    // A file left by an earlier process with the same id would bring its own settings into the
    // first run.
    std::filesystem::remove(prefs);
    {
        // The first run has its own scope, so its session is destroyed before the second one opens
        // the same file.
        Options options = MenuOptions(prefs.string());
        options.scene = "Main_Menu";
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        session.GetEngine().RunFrame(ShellWorld::DT);
        // The tap is only queued here; the next frame carries it out, and the store is read after
        // that.
        session.GetEngine().GetInput().TapButton("SoundOffButton");
        session.GetEngine().RunFrame(ShellWorld::DT);
        ASSERT_EQ(session.GetEngine().Store().GetInt(StoreKeys::SOUND_STATE, -1), 0);
    }
    {
        GameSession session(MenuOptions(prefs.string()));
        ASSERT_EQ(session.Error(), "");
        Engine& engine = session.GetEngine();
        // A cast to a reference throws if the output is of another kind, so the test cannot go on
        // with the wrong one.
        auto& output = dynamic_cast<NullAudioOutput&>(engine.FindSystem<AudioSystem>()->Output());
        // Switched on before the first frame, so that the starts counted at the end cover the
        // whole run.
        output.SetRememberCalls(true);
        engine.RunFrame(ShellWorld::DT);
        EXPECT_EQ(engine.ActiveScene().Name(), "Splash");
        // The stored state is already in force on the splash, before the menu with its switch
        // exists.
        EXPECT_TRUE(engine.FindSystem<AudioSystem>()->IsMuted());
        ASSERT_NE(MusicSource(), nullptr);
        EXPECT_FALSE(MusicSource()->IsPlaying());

        // Just past the splash's two seconds.
        RunFor(engine, 2.1);
        ASSERT_EQ(engine.ActiveScene().Name(), "Main_Menu");
        const Main_start* menu = engine.ActiveScene().FindFirst<Main_start>();
        EXPECT_TRUE(Shown(menu->SoundOnButton())) << "the menu offers to switch the sound back on";
        EXPECT_FALSE(Shown(menu->SoundOffButton()));

        engine.GetInput().TapButton("PlayButton");
        RunFor(engine, 0.1);
        engine.GetInput().TapButton("Level 1");
        // The game scene loads 1.5 s after the choice, which leaves about 0.2 s for the sound of
        // the level's start.
        RunFor(engine, 1.7);
        ASSERT_EQ(engine.ActiveScene().Name(), "CoreScene_Demo");
        int effects = 0;
        for (const AudioCall& call : output.Calls()) {
            if (call.kind == AudioCall::Kind::Start) {
                ++effects;
                // Effects are still started while muted, but at volume zero, so the volume is what
                // has to be checked and not the absence of calls.
                EXPECT_EQ(call.volume, 0.0f) << call.clip << " is heard with the sound off";
            }
        }
        // Guards the loop above, which would pass without checking anything if no sound had
        // started.
        EXPECT_GT(effects, 0) << "the level start plays its sound, silently";
        EXPECT_FALSE(MusicSource()->IsPlaying());
    }
    // Comes after the scope above, when the second session has let go of the file.
    std::filesystem::remove(prefs);
}

}  // namespace
}  // namespace tw
