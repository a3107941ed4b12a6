/*
 * Drives AudioSource through a real Engine and AudioSystem, with a NullAudioOutput that records
 * each call in place of a sound device. A test plays, pauses or silences sources, runs frames of a
 * fixed length, then compares the sources' own state with the recorded calls. Sources keep their
 * own playback time, advanced by the frames, so ends and loops can be checked to the frame. The
 * call list is shared by all sources of a test, so tests clear it before counting.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tw {
namespace {

using Kind = AudioCall::Kind;

// Frames of 1/16 s add up exactly, so the 0.25 s clip ends on the fourth one.
constexpr float FRAME = 0.0625f;
// Lasts four frames of FRAME: after three it is at 0.1875 s, and the fourth brings it to exactly
// 0.25 s.
constexpr const char* TONE = "audio/tone_250ms.wav";  // 0.25 s
// Lasts two frames, so tests that need it still playing run no more than one.
constexpr const char* BLIP = "audio/blip_125ms.wav";  // 0.125 s

/// The engine's audio system (added when the engine has none), playing into a NullAudioOutput.
NullAudioOutput& InstallNullOutput(Engine& engine) {
    if (AudioSystem::Current() == nullptr) {
        engine.AddSystem(std::make_unique<AudioSystem>());
    }
    auto output = std::make_unique<NullAudioOutput>();
    // The reference is taken before the move, because the system owns the output afterwards and
    // the local pointer is empty.
    NullAudioOutput& installed = *output;
    AudioSystem::Current()->SetOutput(std::move(output));
    return installed;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A failed load is reported, and the reference still carries its
    // path.
    AssetRef<SoundClip> Clip(const std::string& path) {
        LoadErrors errors;
        std::shared_ptr<const SoundClip> clip = engine.Assets().Load<SoundClip>(path, errors);
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        return AssetRef<SoundClip>(clip, path);
    }
    AudioSource& Source(const std::string& clip, bool loop = false, SceneObject* parent = nullptr) {
        AudioSource& source =
            *engine.ActiveScene().CreateObject("Speaker", parent).AddBehaviour<AudioSource>();
        source.SetLoop(loop);
        source.SetClip(Clip(clip));
        return source;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(FRAME);
        }
    }
    // Needs at least one recorded call, since back() on an empty list is undefined.
    const AudioCall& LastCall() const { return output.Calls().back(); }

    // The order of these three members matters: the engine must exist before an output is
    // installed, and the install makes sure there is an audio system for the last line to
    // dereference.
    Engine engine{THRONGWAY_TEST_DATA_DIR};
    NullAudioOutput& output = InstallNullOutput(engine);
    AudioSystem& system = *AudioSystem::Current();
};

TEST_F(AudioSourceTest, ClipLengthComesFromTheWaveHeader) {
    EXPECT_FLOAT_EQ(Clip(TONE)->Length(), 0.25f);
    EXPECT_FLOAT_EQ(Clip(BLIP)->Length(), 0.125f);
}

TEST_F(AudioSourceTest, PlayPauseUnPauseAndStop) {
    AudioSource& source = Source(TONE);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(output.Calls().empty()) << "nothing plays before Play";

    source.Play();
    ASSERT_EQ(output.Count(Kind::Start), 1u);
    // Copied, because start.voice is compared again after more calls have been added to the list.
    const AudioCall start = LastCall();
    EXPECT_EQ(start.clip, TONE);
    EXPECT_FALSE(start.loop);
    EXPECT_EQ(start.volume, 1.0f);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), FRAME);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_EQ(LastCall().kind, Kind::Pause);
    EXPECT_EQ(LastCall().voice, start.voice);
    // Ten frames are 0.625 s, longer than the whole clip, so a clock that ran on during the pause
    // would show.
    Frames(10);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), FRAME) << "time stands still while paused";

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(LastCall().kind, Kind::Resume);
    Frames(1);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 2 * FRAME);

    source.Play();
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f) << "Play starts again from the start";
    EXPECT_EQ(output.Count(Kind::Stop), 1u);
    // Playing again ends the old voice before it starts a new one under another id. The last two
    // calls are compared in order because the counts alone would not show which came first.
    const AudioCall::Kind kinds[] = {output.Calls()[output.Calls().size() - 2].kind, LastCall().kind};
    EXPECT_EQ(kinds[0], Kind::Stop);
    EXPECT_EQ(kinds[1], Kind::Start);
    EXPECT_NE(LastCall().voice, start.voice);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    EXPECT_EQ(LastCall().kind, Kind::Stop);
    EXPECT_EQ(system.ActiveSourceCount(), 0u);

    // Neither call may bring back a voice that Stop has ended: UnPause resumes only what was
    // paused.
    source.Pause();
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "a stopped source does not resume";
}

struct EndCase {
    bool loop;
    float timeScale;
};

TEST_F(AudioSourceTest, PlaysInRealTimeAndEndsAtTheClipsLengthUnlessLooping) {
    for (const EndCase c :
         {EndCase{false, 1.0f}, EndCase{false, 0.0f}, EndCase{true, 1.0f}, EndCase{true, 0.0f}}) {
        SCOPED_TRACE(std::string(c.loop ? "looping" : "once") + ", time scale " +
                     std::to_string(c.timeScale));
        // At time scale 0 the game's time stands still, yet the source must still reach its end on
        // the fourth frame.
        engine.GetClock().SetTimeScale(c.timeScale);
        output.ClearCalls();
        AudioSource& source = Source(TONE, c.loop);
        source.Play();
        Frames(3);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.PlaybackTime(), 3 * FRAME) << "real frame time, whatever the time scale";
        Frames(1);
        EXPECT_EQ(source.IsPlaying(), c.loop);
        // Both kinds read 0 here, for different reasons: the one-shot has ended and the loop has
        // wrapped. The fifth frame tells them apart, as only the loop moves on to 0.0625 s.
        EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f) << "the end, or the start of the next loop";
        Frames(1);
        EXPECT_FLOAT_EQ(source.PlaybackTime(), c.loop ? FRAME : 0.0f);
        EXPECT_EQ(output.Count(Kind::Start), 1u) << "a looping voice loops by itself";
        EXPECT_EQ(output.Count(Kind::Stop), 0u) << "a voice that ends, ends by itself";
        // Ends the looping source, so that it does not play on into the next case. The Stop this
        // records is wiped by ClearCalls there.
        source.Stop();
    }
}

TEST_F(AudioSourceTest, LoopingSwitchedWhilePlayingTakesEffectAtTheClipsEnd) {
    AudioSource& once = Source(BLIP);
    once.Play();
    // The voice was started as a one-shot and ends by itself, so the source has to start a new,
    // looping voice when the clip runs out.
    once.SetLoop(true);
    Frames(2);  // the end of the 0.125 s clip
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_EQ(LastCall().kind, Kind::Start);
    EXPECT_TRUE(LastCall().loop) << "the one-shot voice ended; a looping one goes on";

    // The opposite case: the output would repeat this voice by itself, so the source must stop it.
    // The first source still loops in the background, but its wrap records no call, which leaves
    // this Stop as the last one.
    AudioSource& looping = Source(BLIP, true);
    looping.Play();
    const AudioOutput::VoiceId voice = LastCall().voice;
    Frames(1);
    looping.SetLoop(false);
    Frames(1);
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_EQ(LastCall().kind, Kind::Stop);
    EXPECT_EQ(LastCall().voice, voice) << "the looping voice is stopped at the end";
}

struct SilenceCase {
    const char* name;
    std::function<void(AudioSource&)> silence;
    std::function<void(AudioSource&)> restore;  // null where nothing is left to restore
};

TEST_F(AudioSourceTest, DisabledDeactivatedOrDestroyedSourcesFallSilentAndStaySo) {
    const SilenceCase cases[] = {
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }, [](AudioSource& s) { s.SetEnabled(true); }},
        {"object deactivated", [](AudioSource& s) { s.GetSceneObject().SetActive(false); },
         [](AudioSource& s) { s.GetSceneObject().SetActive(true); }},
        {"parent deactivated", [](AudioSource& s) { s.GetSceneObject().Parent()->SetActive(false); },
         [](AudioSource& s) { s.GetSceneObject().Parent()->SetActive(true); }},
        {"destroyed",
         [this](AudioSource& s) {
             s.Destroy();
             // Carries out the destruction now, not at the end of a later frame, so the Stop is
             // already recorded when the case is checked.
             engine.FlushDestroyed();
         },
         nullptr},
    };
    for (const SilenceCase& c : cases) {
        // Each way of silencing is tried with both settings, because a source that plays on awake
        // starts again when it is enabled and the others stay silent.
        for (const bool playOnAwake : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (playOnAwake ? ", plays on awake" : ""));
            SceneObject& holder = engine.ActiveScene().CreateObject("Holder");
            AudioSource& source = Source(TONE, true, &holder);
            source.SetPlayOnAwake(playOnAwake);
            source.Play();
            // The voice id is read before ClearCalls empties the list that LastCall looks into.
            const AudioOutput::VoiceId voice = LastCall().voice;
            Frames(1);
            output.ClearCalls();

            c.silence(source);
            ASSERT_EQ(output.Count(Kind::Stop), 1u);
            EXPECT_EQ(output.Calls()[0].voice, voice);
            EXPECT_EQ(system.ActiveSourceCount(), 0u);
            // In the destroyed case the source is gone, so the loop has to move on before anything
            // below touches it.
            if (!c.restore) {
                continue;
            }
            EXPECT_FALSE(source.IsPlaying());
            EXPECT_EQ(source.PlaybackTime(), 0.0f);
            Frames(1);
            c.restore(source);
            EXPECT_EQ(source.IsPlaying(), playOnAwake)
                << "enabled again, it plays only when it plays on awake";
            EXPECT_EQ(output.Count(Kind::Start), playOnAwake ? 1u : 0u);
            EXPECT_EQ(source.PlaybackTime(), 0.0f) << "from the start, never resumed";
            // Leaves no source playing, since the next round expects ActiveSourceCount to fall to
            // 0.
            source.Stop();
        }
    }

    AudioSource& idle = Source(TONE);
    idle.SetEnabled(false);
    // The capture has to exist before Play, whose refusal shows as a log message and not as a
    // return value.
    LogCapture log;
    idle.Play();
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_TRUE(log.Contains("not active and enabled"));
}

TEST_F(AudioSourceTest, TheMasterSwitchMutesEveryVoiceWhileTheyGoOn) {
    AudioSource& music = Source(TONE, true);
    music.SetVolume(0.5f);
    music.Play();
    const AudioOutput::VoiceId musicVoice = LastCall().voice;
    output.ClearCalls();

    system.SetMuted(true);
    ASSERT_EQ(output.Count(Kind::SetVolume), 1u);
    EXPECT_EQ(LastCall().voice, musicVoice);
    EXPECT_EQ(LastCall().volume, 0.0f);

    AudioSource& blip = Source(BLIP);
    blip.Play();
    EXPECT_EQ(LastCall().kind, Kind::Start);
    EXPECT_EQ(LastCall().volume, 0.0f) << "a voice started while muted starts silent";
    // The volume set while muted is kept but not heard; 0.8 reaches the output when the sound is
    // switched on again.
    music.SetVolume(0.8f);
    EXPECT_EQ(LastCall().volume, 0.0f);
    // One frame and no more: a second would end the 0.125 s blip and leave one voice to unmute
    // where two are expected below.
    Frames(1);
    EXPECT_FLOAT_EQ(music.PlaybackTime(), FRAME) << "muted sources keep their time";

    output.ClearCalls();
    system.SetMuted(false);
    ASSERT_EQ(output.Count(Kind::SetVolume), 2u);
    // The calls come in the order the sources were started: music at its new 0.8, then the blip at
    // the full volume it was never changed from.
    EXPECT_EQ(output.Calls()[0].volume, 0.8f);
    EXPECT_EQ(output.Calls()[1].volume, 1.0f);

    music.SetVolume(3.0f);
    EXPECT_EQ(music.Volume(), 1.0f) << "volumes stay within 0 to 1";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndAMissingClipPlaysNothing) {
    AudioSource& source = Source(TONE);
    source.Play();
    // A new clip ends the old voice but does not start by itself; it sounds only after the next
    // Play.
    source.SetClip(Clip(BLIP));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(LastCall().kind, Kind::Stop);
    source.Play();
    EXPECT_EQ(LastCall().clip, BLIP);

    source.SetClip({});
    // Cleared after the clip is taken away, because that stops the playing voice and records a
    // Stop that would spoil the check for an empty list.
    output.ClearCalls();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(output.Calls().empty());
}

TEST_F(AudioSourceTest, AnOutputSwappedInTakesOverWhatPlays) {
    AudioSource& playing = Source(TONE, true);
    playing.Play();
    AudioSource& paused = Source(BLIP, true);
    paused.Play();
    paused.Pause();
    // From here on the test reads next, not the fixture's output, whose owner has just replaced
    // it.
    NullAudioOutput& next = InstallNullOutput(engine);
    ASSERT_EQ(next.Count(Kind::Start), 2u);
    EXPECT_EQ(next.Calls()[0].clip, TONE);
    EXPECT_EQ(next.Calls()[1].clip, BLIP);
    // The paused source is started on the new output like the other and paused straight after, so
    // the new output has a voice to resume later.
    EXPECT_EQ(next.Calls()[2].kind, Kind::Pause) << "what was paused stays paused";
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_TRUE(paused.IsPaused());
}

TEST_F(AudioSourceTest, SourcesLoadFromDataAndPlayOnAwake) {
    RegisterAudioTypes(TypeRegistry::Global());
    RegisterAudioTypes(TypeRegistry::Global());  // a second call changes nothing
    const Json nodes = Json::parse(R"([
        {"name": "Music", "components": [
            {"type": "AudioSource", "_clip": "audio/blip_125ms.wav", "_loop": true, "_volume": 1.5}]},
        {"name": "Quiet", "components": [
            {"type": "AudioSource", "_clip": "audio/tone_250ms.wav", "_playOnAwake": false, "_volume": 0.25}]}
    ])");
    LoadErrors errors;
    LogCapture log;
    std::vector<SceneObject*> prototypes = engine.Assets().LoadPrototypes(nodes, "inline.json", "", errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    EXPECT_TRUE(log.Contains("AudioSource._volume")) << "a volume above 1 is clamped with a warning";
    EXPECT_TRUE(output.Calls().empty()) << "templates never play";

    AudioSource& music = *Instantiate(*prototypes[0]).GetBehaviour<AudioSource>();
    // The Music node leaves out _playOnAwake, so its playing here shows that the setting is on by
    // default. Quiet turns it off and must stay silent.
    EXPECT_TRUE(music.IsPlaying());
    ASSERT_EQ(output.Count(Kind::Start), 1u);
    EXPECT_EQ(LastCall().clip, BLIP);
    EXPECT_TRUE(LastCall().loop);
    EXPECT_EQ(LastCall().volume, 1.0f);

    AudioSource& quiet = *Instantiate(*prototypes[1]).GetBehaviour<AudioSource>();
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_EQ(quiet.Volume(), 0.25f);
    EXPECT_EQ(quiet.Clip().Path(), TONE);

    // A separate list, so that the error expected here cannot be confused with the load above,
    // which had to be free of errors.
    LoadErrors bad;
    engine.Assets().LoadPrototypes(
        Json::parse(R"([{"name": "X", "components": [{"type": "AudioSource", "_clip": "audio/none.wav"}]}])"),
        "bad.json", "", bad);
    EXPECT_FALSE(bad.Empty()) << "a clip that is not there is reported";
}

}  // namespace
}  // namespace tw
