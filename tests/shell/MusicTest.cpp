// The background music: the playlist ring, the pause button and the audio holder across scene loads.

#include "shell/BGMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "shell/DonotDestroy.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::ShellWorld;

// In ring order: TrackIndex() is an index into this list.
const std::vector<std::string> TRACKS = {"sounds/music_road.wav", "sounds/music_rush.wav",
                                         "sounds/music_boss.wav"};

// Goes through the holder to reach the source and checks no pointer on the way, so a holder must
// exist before this is called.
AudioSource& Music() {
    return *DonotDestroy::Instance()->AudioObject()->GetBehaviour<AudioSource>();
}

// Counts how often a music track was started over the whole life of the output. Other clips are
// left out, so a sound effect cannot upset a comparison of two counts.
std::size_t MusicStarts(const NullAudioOutput& output) {
    return static_cast<std::size_t>(
        std::count_if(output.Calls().begin(), output.Calls().end(), [](const AudioCall& call) {
            // With a start position of 0, rfind can match at the front alone, which makes this a
            // "starts with" test.
            return call.kind == AudioCall::Kind::Start && call.clip.rfind("sounds/music_", 0) == 0;
        }));
}

TEST(MusicTest, TheFirstFramePlaysTrackZeroLoopingAndNextAndPreviousWrapRoundTheRing) {
    struct Case {
        std::string steps;  // N next, P previous
        std::vector<int> tracks;
    };
    // Each list holds the index expected after each step, from track 0. NPPN goes 0 to 1, back to
    // 0, wraps down to 2 and wraps up to 0.
    for (const Case& c : std::vector<Case>{{"NNN", {1, 2, 0}}, {"PPP", {2, 1, 0}}, {"NPPN", {1, 0, 2, 0}}}) {
        SCOPED_TRACE(c.steps);
        // A fresh world for each case, so that each one starts from track 0 again.
        ShellWorld world;
        world.Load("Main_Menu");
        world.Frames(1);
        BGMusic* player = BGMusic::Current();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->TrackIndex(), 0);
        EXPECT_EQ(Music().Clip().Path(), TRACKS[0]);
        EXPECT_TRUE(Music().IsPlaying());
        EXPECT_TRUE(Music().Loop());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i] == 'N' ? player->NextMusic() : player->PrevMusic();
            EXPECT_EQ(player->TrackIndex(), c.tracks[i]);
            EXPECT_EQ(Music().Clip().Path(), TRACKS[static_cast<std::size_t>(c.tracks[i])]);
            EXPECT_TRUE(Music().IsPlaying());
            // The output's latest call must concern the new track, which shows that the change
            // reached the output and not just the player's index.
            EXPECT_EQ(world.audioOutput->Calls().back().clip, TRACKS[static_cast<std::size_t>(c.tracks[i])]);
        }
    }
}

TEST(MusicTest, MusicPauseTwicePausesAndThenGoesOnFromWhereItWas) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    world.Seconds(0.5);
    // No frame runs between this reading and the pause, nor between the resume and the last check,
    // so the two times can be compared exactly. Half a second passing while paused must add
    // nothing.
    const float before = Music().PlaybackTime();
    BGMusic::Current()->MusicPause();
    EXPECT_TRUE(Music().IsPaused());
    world.Seconds(0.5);
    BGMusic::Current()->MusicPause();
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().PlaybackTime(), before);
}

TEST(MusicTest, ATrackChosenWhileTheSoundIsOffPlaysWhenItComesBackOn) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(1);
    world.Tap("SoundOffButton");
    LogCapture log;
    // The switch has left the music source disabled here, so the step must change the track
    // without trying to play it and without a warning.
    BGMusic::Current()->NextMusic();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(Music().IsPlaying());
    world.Tap("SoundOnButton");
    EXPECT_EQ(Music().Clip().Path(), TRACKS[1]);
    EXPECT_TRUE(Music().IsPlaying());
    // The new track begins at its start and does not take over the position of the one before.
    EXPECT_EQ(Music().PlaybackTime(), 0.0f);
}

TEST(MusicTest, TheHolderSurvivesASceneLoadAndTheGamesDuplicateRemovesItselfWithoutPlaying) {
    ShellWorld world;
    world.Load("Main_Menu");
    world.Frames(2);
    DonotDestroy* holder = DonotDestroy::Instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(world.FindKept<DonotDestroy>(), holder) << "the holder moved out of the menu scene";
    EXPECT_EQ(world.Find<DonotDestroy>(), nullptr);
    const BGMusic* player = BGMusic::Current();
    world.Seconds(0.5);
    const float playedInMenu = Music().PlaybackTime();
    // Taken before the load, to be compared with the count after it: a duplicate that played even
    // briefly would raise it.
    const std::size_t startsInMenu = MusicStarts(*world.audioOutput);

    world.Load("CoreScene_Demo");
    ASSERT_NE(world.Find<DonotDestroy>(), nullptr) << "the game scene brings its own holder";
    // The duplicate is still there straight after the load and goes during this first frame.
    world.Frames(1);
    EXPECT_EQ(world.Find<DonotDestroy>(), nullptr) << "the duplicate removed itself";
    EXPECT_EQ(DonotDestroy::Instance(), holder);
    EXPECT_EQ(world.engine.PersistentScene().FindAll<DonotDestroy>().size(), 1u);
    // Compares addresses: it must be the same player, not a new one in the same state.
    EXPECT_EQ(BGMusic::Current(), player);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_GT(Music().PlaybackTime(), playedInMenu) << "the music goes on through the load";
    EXPECT_EQ(MusicStarts(*world.audioOutput), startsInMenu) << "the duplicate never played";
}

}  // namespace
}  // namespace tw
