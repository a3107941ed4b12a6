#pragma once
// The audio output of the windowed game: SDL_mixer on the default audio device.

#include "platform/audio/AudioOutput.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace tw {

/// Plays voices on SDL_mixer channels: each clip's file is loaded once and kept, and the channel count
/// grows (from 64) when every channel is busy, so overlapping one-shots are never cut off.
class MixerAudioOutput final : public AudioOutput {
public:
    static constexpr int FIRST_CHANNEL_COUNT = 64;
    static constexpr int MAX_CHANNEL_COUNT = 1024;

    /// Opens the default audio device. Without one (or without the mixer) it logs a warning and returns a
    /// NullAudioOutput, so the game runs on silently.
    static std::unique_ptr<AudioOutput> Open();
    ~MixerAudioOutput() override;

    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    VoiceId Start(const SoundClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    /// Whether the voice is still on its channel: playing, or paused.
    bool IsVoicePlaying(VoiceId voice) const;
    int ChannelCount() const { return static_cast<int>(_channelVoices.size()); }

private:
    MixerAudioOutput();

    Mix_Chunk* ChunkFor(const SoundClip& clip);
    int FreeChannel();
    /// The channel that still plays the voice, or -1 once it has ended and the channel may serve another.
    int ChannelOf(VoiceId voice) const;

    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // by file; null for one that failed to load
    std::vector<VoiceId> _channelVoices;                  // the voice each channel was last given
    VoiceId _nextVoice = 1;
    bool _warnedFull = false;
};

}  // namespace tw
