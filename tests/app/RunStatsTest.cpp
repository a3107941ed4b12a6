// The counts a run logs with --stats: what they count, that they come back down when things go, and the
// lines a headless run writes.

#include "app/GameSession.h"
#include "app/RunStats.h"

#include "core/GameEvents.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw {
namespace {

TEST(RunStatsTest, ResidentMemoryIsReadFromTheStatusText) {
    const struct {
        const char* status;
        std::optional<double> peak;
        std::optional<double> resident;
    } cases[] = {
        {"Name:\tthrongway\nVmPeak:\t  300000 kB\nVmHWM:\t   102400 kB\nVmRSS:\t    51200 kB\nThreads:\t1\n",
         100.0, 50.0},
        {"VmRSS:\t1024 kB\n", std::nullopt, 1.0},  // no peak line
        {"", std::nullopt, std::nullopt},
        {"VmHWM:\tlots kB\nVmRSS:\n", std::nullopt, std::nullopt},  // lines that hold no number
    };
    for (const auto& c : cases) {
        RunCounts counts;
        ReadResidentMemory(c.status, counts);
        EXPECT_EQ(counts.peakResidentMb, c.peak) << c.status;
        EXPECT_EQ(counts.residentMb, c.resident) << c.status;
    }
}

class Idler : public Behaviour {
public:
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
        }
    }
    void Heard() {}
};

TEST(RunStatsTest, CountsWhatTheRunHoldsAndComesBackDownWhenItGoes) {
    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioOutput>()));
    const RunCounts before = CountRun(engine);

    Scene& scene = engine.ActiveScene();
    SceneObject& fxParent = scene.CreateObject("FxParent");
    for (int i = 0; i < 3; ++i) {
        scene.CreateObject("Splash", &fxParent).AddBehaviour<ParticleEffect>();
    }
    fxParent.Child(2)->SetActive(false);  // an idle pooled effect is still the pool's
    SceneObject& sounds = scene.CreateObject("PoolOfSounds");
    scene.CreateObject("Player", &sounds).AddBehaviour<AudioSource>();
    SceneObject& other = scene.CreateObject("Other");
    Idler& idler = *scene.CreateObject("Below", &other).AddBehaviour<Idler>();
    scene.CreateObject("Stray").AddBehaviour<ParticleEffect>();  // not pooled
    idler.StartRoutine(idler.Forever());
    GameEvents::OnGameStart.Subscribe(&idler, &Idler::Heard);

    const RunCounts during = CountRun(engine);
    EXPECT_EQ(during.sceneObjects - before.sceneObjects, 9u);
    EXPECT_EQ(during.behaviours - before.behaviours, 6u);
    EXPECT_EQ(during.engineObjects - before.engineObjects, 15u);  // nine objects, six behaviours
    EXPECT_EQ(during.routines - before.routines, 1u);
    EXPECT_EQ(during.pooledEffects, 3u);
    EXPECT_EQ(during.pooledSounds, 1u);
    EXPECT_EQ(during.hubHandlers - before.hubHandlers, 1u);

    GameEvents::OnGameStart.Unsubscribe(&idler, &Idler::Heard);
    for (SceneObject* root : {&fxParent, &sounds, &other, scene.FindRoot("Stray")}) {
        scene.Destroy(*root);
    }
    engine.RunFrame(1.0f / 60.0f);
    const RunCounts after = CountRun(engine);
    EXPECT_EQ(after.sceneObjects, before.sceneObjects);
    EXPECT_EQ(after.behaviours, before.behaviours);
    EXPECT_EQ(after.engineObjects, before.engineObjects);
    EXPECT_EQ(after.routines, before.routines);
    EXPECT_EQ(after.pooledEffects + after.pooledSounds, 0u);
    EXPECT_EQ(after.hubHandlers, before.hubHandlers);
    ASSERT_TRUE(after.residentMb.has_value());  // Linux has /proc/self/status
    EXPECT_GT(*after.residentMb, 0.0);
    EXPECT_GE(*after.peakResidentMb, *after.residentMb);
}

TEST(RunStatsTest, AHeadlessRunWithStatsLogsTheCountsAfterEachLevelLoadAndAtExit) {
    Options options;
    options.headless = true;
    options.dataDir = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    options.scene = "Road";
    options.prefs = ":memory:";
    options.autoplay = true;
    options.stats = true;
    options.seconds = 2.0;
    LogCapture log;
    {
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        session.RunHeadless();
    }
    GameEvents::Clear();
    EXPECT_EQ(log.Count("[Stats] level load 1: "), 1u);
    EXPECT_EQ(log.Count("[Stats] at exit: "), 1u);
    // The first level's men and the effects spawner's pools are there when its load is counted.
    for (const LogLine& line : log.Lines()) {
        if (line.text.find("[Stats]") != std::string::npos) {
            EXPECT_NE(line.text.find(" scene objects, "), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(" 0 scene objects"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(" MB peak resident, "), std::string::npos) << line.text;
        }
    }
}

// A long run played every sound into the silent output, which kept each call: 1.2 MB more heap after five
// cycles of the fifteen levels, growing without end.
TEST(RunStatsTest, AHeadlessRunKeepsNoListOfTheSoundsItPlayed) {
    Options options;
    options.headless = true;
    options.dataDir = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    options.scene = "Road";
    options.prefs = ":memory:";
    options.autoplay = true;
    options.seconds = 20.0;
    LogCapture quiet;
    {
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        session.RunHeadless();
        AudioSystem* audio = session.GetEngine().FindSystem<AudioSystem>();
        ASSERT_NE(audio, nullptr);
        auto* silent = dynamic_cast<NullAudioOutput*>(&audio->Output());
        ASSERT_NE(silent, nullptr);
        EXPECT_TRUE(silent->Calls().empty()) << silent->Calls().size() << " calls kept";
    }
    GameEvents::Clear();

    // What tests read is still there when asked for; either way each start gets a voice of its own.
    for (const bool remember : {true, false}) {
        NullAudioOutput output(remember);
        const AudioOutput::VoiceId first =
            output.Start(SoundClip("audio/tone.wav", "tone.wav", 0.25f), false, 1.0f);
        output.Stop(first);
        EXPECT_NE(output.Start(SoundClip("audio/tone.wav", "tone.wav", 0.25f), true, 0.5f), first);
        EXPECT_EQ(output.Calls().size(), remember ? 3u : 0u);
    }
}

}  // namespace
}  // namespace tw
