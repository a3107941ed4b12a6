#pragma once
// The audio system: plays the engine's audio sources through an output.

#include "platform/audio/AudioOutput.h"
#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tw {

class AudioSource;

/// Sends what the audio sources play to an audio output, and at the start of every frame advances the
/// sources that play by the last frame's real duration, ending those that reach the end of their clip.
/// The master switch mutes every voice, sources going on silently meanwhile.
class AudioSystem final : public EngineSystem {
public:
    /// Without an output, a NullAudioOutput (a run without sound).
    explicit AudioSystem(std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The system of the current engine, or null when there is no engine or it has none.
    static AudioSystem* Current();

    AudioOutput& Output() { return *_output; }
    /// Moves every voice to another output (null: a NullAudioOutput); what plays starts there afresh and
    /// what is paused stays paused. The windowed game swaps in its mixer this way at start-up.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    /// The sources that play or are paused now.
    std::size_t ActiveSourceCount() const { return _sources.size(); }

    /* MASTER SWITCH */
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }

    /* FRAME */
    void BeginFrame() override;

private:
    friend class AudioSource;

    /// Starts the source's clip on a new voice and follows the source from now on.
    void StartVoice(AudioSource& source);
    void StopVoice(AudioSource& source);
    void Forget(AudioSource& source);
    void Advance(AudioSource& source, float seconds);
    float HeardVolume(float volume) const { return _muted ? 0.0f : volume; }

    std::unique_ptr<AudioOutput> _output;
    std::vector<AudioSource*> _sources;  // playing or paused; each one's _system is this
    bool _muted = false;
};

}  // namespace tw
