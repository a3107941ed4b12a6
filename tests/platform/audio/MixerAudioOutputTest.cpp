#include "platform/assets/AssetDatabase.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

/// Chooses SDL's audio driver for the length of a test, as a machine with or without sound would have.
class AudioDriverChoice {
public:
    explicit AudioDriverChoice(const char* driver) {
        if (const char* before = std::getenv("SDL_AUDIODRIVER")) {
            _before = before;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverChoice() {
        if (_before) {
            setenv("SDL_AUDIODRIVER", _before->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> _before;
};

class MixerAudioOutputTest : public ::testing::Test {
protected:
    std::shared_ptr<const SoundClip> Clip(const std::string& path) {
        LoadErrors errors;
        return engine.Assets().Load<SoundClip>(path, errors);
    }
    Engine engine{THRONGWAY_TEST_DATA_DIR};
};

TEST_F(MixerAudioOutputTest, WithoutAnAudioDeviceTheGameGoesOnSilently) {
    AudioDriverChoice noDevice("no-such-audio-driver");
    LogCapture log;
    std::unique_ptr<AudioOutput> output = MixerAudioOutput::Open();
    ASSERT_NE(output, nullptr);
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(output.get()), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u) << "no sound is not a fault of the game";
    EXPECT_TRUE(log.Contains("without sound"));
    EXPECT_NE(output->Start(*Clip("audio/tone_250ms.wav"), false, 1.0f), AudioOutput::NO_VOICE);
}

/// A mixer on SDL's device that plays in real time into nothing, with a long and a short clip.
class MixerOnSilentDeviceTest : public MixerAudioOutputTest {
protected:
    void SetUp() override {
        opened = MixerAudioOutput::Open();
        mixer = dynamic_cast<MixerAudioOutput*>(opened.get());
        if (mixer == nullptr) {
            GTEST_SKIP() << "SDL offers no dummy audio device here";
        }
        tone = Clip("audio/tone_250ms.wav");
        blip = Clip("audio/blip_125ms.wav");
        ASSERT_TRUE(tone && blip);
    }

    AudioDriverChoice silentDevice{"dummy"};
    std::unique_ptr<AudioOutput> opened;
    MixerAudioOutput* mixer = nullptr;
    std::shared_ptr<const SoundClip> tone;
    std::shared_ptr<const SoundClip> blip;
};

TEST_F(MixerOnSilentDeviceTest, VoicesPlayPauseStopEndByThemselvesAndNeverRunOutOfChannels) {

    const AudioOutput::VoiceId looping = mixer->Start(*tone, true, 0.5f);
    ASSERT_NE(looping, AudioOutput::NO_VOICE);
    EXPECT_TRUE(mixer->IsVoicePlaying(looping));
    mixer->Pause(looping);
    EXPECT_TRUE(mixer->IsVoicePlaying(looping)) << "a paused voice keeps its channel";
    mixer->Resume(looping);
    mixer->SetVolume(looping, 0.0f);

    const AudioOutput::VoiceId once = mixer->Start(*blip, false, 1.0f);
    ASSERT_NE(once, AudioOutput::NO_VOICE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer->IsVoicePlaying(once) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer->IsVoicePlaying(once)) << "a one-shot ends by itself";
    EXPECT_TRUE(mixer->IsVoicePlaying(looping)) << "a looping voice goes on";

    // More overlapping voices than the first channels: the mixer grows instead of cutting any off.
    std::vector<AudioOutput::VoiceId> crowd;
    for (int i = 0; i < MixerAudioOutput::FIRST_CHANNEL_COUNT + 10; ++i) {
        crowd.push_back(mixer->Start(*tone, true, 0.1f));
    }
    EXPECT_GT(mixer->ChannelCount(), MixerAudioOutput::FIRST_CHANNEL_COUNT);
    for (const AudioOutput::VoiceId voice : crowd) {
        ASSERT_TRUE(mixer->IsVoicePlaying(voice));
    }

    mixer->Stop(looping);
    EXPECT_FALSE(mixer->IsVoicePlaying(looping));
    mixer->Stop(looping);  // twice, or for a voice long gone: nothing happens
    mixer->Stop(once);
    for (const AudioOutput::VoiceId voice : crowd) {
        EXPECT_TRUE(mixer->IsVoicePlaying(voice)) << "stopping one voice leaves the others";
    }
}

TEST_F(MixerOnSilentDeviceTest, ASuspendedOutputHoldsEveryVoiceAndResumesOnlyThoseItHeld) {
    // The mixer marks a pause with the milliseconds since start-up and reads 0 as not paused, so a
    // pause in the device's first millisecond would not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const AudioOutput::VoiceId music = mixer->Start(*tone, true, 0.5f);
    const AudioOutput::VoiceId pausedByTheGame = mixer->Start(*tone, true, 0.5f);
    mixer->Pause(pausedByTheGame);
    const AudioOutput::VoiceId once = mixer->Start(*blip, false, 1.0f);

    mixer->SetSuspended(true);
    EXPECT_TRUE(mixer->IsVoicePaused(music));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(mixer->IsVoicePlaying(once)) << "a held one-shot does not run out while out of sight";

    mixer->SetSuspended(false);
    EXPECT_FALSE(mixer->IsVoicePaused(music));
    EXPECT_FALSE(mixer->IsVoicePaused(once));
    EXPECT_TRUE(mixer->IsVoicePaused(pausedByTheGame)) << "what the game paused stays paused";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer->IsVoicePlaying(once) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer->IsVoicePlaying(once)) << "once resumed, the one-shot plays out";
}

TEST_F(MixerOnSilentDeviceTest, OneShotsOfOneSoundAreLimitedAndABurstStartsOnlyTwoOfThem) {

    // Twenty deaths in one frame: identical sounds started together would only add up to a louder one.
    int started = 0;
    for (int i = 0; i < 20; ++i) {
        started += mixer->Start(*tone, false, 1.0f) != AudioOutput::NO_VOICE;
    }
    EXPECT_EQ(started, MixerAudioOutput::MAX_STARTS_TOGETHER);
    EXPECT_EQ(mixer->PitchCount(*tone), 5) << "one-shots vary between five pitches";
    EXPECT_NE(mixer->Start(*blip, false, 1.0f), AudioOutput::NO_VOICE) << "another sound is not held back";

    // A steady stream: never more than the limit at once, and the newest one is always heard.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(MixerAudioOutput::START_WINDOW_MS + 5));
        const AudioOutput::VoiceId voice = mixer->Start(*tone, false, 1.0f);
        ASSERT_NE(voice, AudioOutput::NO_VOICE);
        EXPECT_TRUE(mixer->IsVoicePlaying(voice));
        EXPECT_LE(mixer->OneShotsPlaying(*tone), MixerAudioOutput::MAX_VOICES_PER_SOUND);
    }

    // Loops are music: each one asked for is played.
    std::vector<AudioOutput::VoiceId> loops;
    for (int i = 0; i < MixerAudioOutput::MAX_VOICES_PER_SOUND + 2; ++i) {
        loops.push_back(mixer->Start(*tone, true, 0.1f));
    }
    for (const AudioOutput::VoiceId voice : loops) {
        EXPECT_TRUE(mixer->IsVoicePlaying(voice));
    }
}

}  // namespace
}  // namespace tw
