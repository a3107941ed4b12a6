#pragma once
// Audio outputs: where the audio system sends the voices it plays.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class SoundClip;

/// A sink of voices, each one clip playing once or looping. A voice that does not loop ends by itself
/// at the end of its clip; the audio system keeps its own time and does not ask.
class AudioOutput {
public:
    using VoiceId = std::uint32_t;  // 0 is no voice
    static constexpr VoiceId NO_VOICE = 0;

    virtual ~AudioOutput() = default;

    /// Starts the clip from its beginning at a volume from 0 to 1; NO_VOICE when it cannot be played.
    virtual VoiceId Start(const SoundClip& clip, bool loop, float volume) = 0;
    /// The calls below ignore a voice that has ended or was never started.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Holds every voice where it is while the game is out of sight (a minimised window), and lets
    /// exactly those voices go on after; a voice the game paused itself stays paused. Silent outputs
    /// have nothing to hold.
    virtual void SetSuspended(bool /*suspended*/) {}
};

/// One call that reached a NullAudioOutput.
struct AudioCall {
    enum class Kind { Start, Stop, Pause, Resume, SetVolume };

    Kind kind = Kind::Start;
    AudioOutput::VoiceId voice = AudioOutput::NO_VOICE;
    std::string clip;  // the clip's data path, for Start
    bool loop = false;
    float volume = 0.0f;  // for Start and SetVolume
};

/// The output of a run without sound: plays nothing and, for tests, remembers every call. A game's run
/// remembers none: it would hold every sound of the run, a growth without end.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(bool rememberCalls = true) : _rememberCalls(rememberCalls) {}

    VoiceId Start(const SoundClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<AudioCall>& Calls() const { return _calls; }
    std::size_t Count(AudioCall::Kind kind) const;
    void ClearCalls() { _calls.clear(); }
    /// A test of a whole game session turns remembering on to see what the session played.
    void SetRememberCalls(bool remember) { _rememberCalls = remember; }

private:
    void Remember(AudioCall call);

    bool _rememberCalls;
    std::vector<AudioCall> _calls;
    VoiceId _nextVoice = 1;
};

}  // namespace tw
