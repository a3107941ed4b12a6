#pragma once
// The audio output of the windowed game: SDL_mixer on the default audio device.

#include "platform/audio/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace tw {

/// Plays voices on SDL_mixer channels. Each clip's file is loaded once and kept, and the channel count
/// grows (from 64) when every channel is busy, so looping voices are never refused.
///
/// One-shots are mixed so that a hundred deaths a second stay pleasant: each plays at one of a few
/// slightly different pitches; at most MAX_VOICES_PER_SOUND voices of one sound play at once, a new one
/// taking over from the oldest; and at most MAX_STARTS_TOGETHER of them start within START_WINDOW_MS
/// of each other, since identical sounds started together only add up to a louder copy. A voice that is
/// stopped fades out over a few milliseconds instead of being cut off with a click.
class MixerAudioOutput final : public AudioOutput {
public:
    static constexpr int FIRST_CHANNEL_COUNT = 64;
    static constexpr int MAX_CHANNEL_COUNT = 1024;
    static constexpr int MAX_VOICES_PER_SOUND = 4;
    static constexpr int MAX_STARTS_TOGETHER = 2;
    static constexpr std::uint32_t START_WINDOW_MS = 30;
    static constexpr int STOP_FADE_MS = 12;

    /// Opens the default audio device. Without one (or without the mixer) it logs one info line and
    /// returns a NullAudioOutput, so the game runs on silently.
    static std::unique_ptr<AudioOutput> Open();
    ~MixerAudioOutput() override;

    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    VoiceId Start(const SoundClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetSuspended(bool suspended) override;

    /// Whether the voice is still on its channel: playing, or paused.
    bool IsVoicePlaying(VoiceId voice) const;
    /// Whether the voice is held on its channel, by Pause or by SetSuspended.
    bool IsVoicePaused(VoiceId voice) const;
    int ChannelCount() const { return static_cast<int>(_channels.size()); }
    /// How many one-shot voices of the clip's file play now.
    int OneShotsPlaying(const SoundClip& clip) const;
    /// How many pitches the clip's one-shots vary between (0 before its first one-shot).
    int PitchCount(const SoundClip& clip) const;

private:
    /// A loaded file and the same sound at the pitches its one-shots vary between.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<Mix_Chunk*> pitched;  // built at the first one-shot; the original is among them
    };
    /// What a channel was last given.
    struct Channel {
        VoiceId voice = NO_VOICE;
        const Sound* sound = nullptr;
        bool oneShot = false;
        std::uint32_t startedAt = 0;  // SDL ticks
    };

    MixerAudioOutput();

    Sound* SoundFor(const SoundClip& clip);
    Mix_Chunk* OneShotChunk(Sound& sound);
    /// Makes room for a one-shot of the sound; false when it should not be heard at all.
    bool MakeRoomForOneShot(const Sound& sound);
    int FreeChannel();
    /// The channel that still plays the voice, or -1 once it has ended and the channel may serve another.
    int ChannelOf(VoiceId voice) const;
    void Release(int channel);

    std::unordered_map<std::string, Sound> _sounds;  // by file; a null chunk for one that failed to load
    std::vector<Channel> _channels;
    VoiceId _nextVoice = 1;
    bool _warnedFull = false;
    std::vector<int> _heldWhileSuspended;  // the channels SetSuspended paused, to resume just those
    std::minstd_rand _pitchChoice{20240611u};  // its own generator: the game's seeded one stays untouched
};

}  // namespace tw
