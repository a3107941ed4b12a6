#pragma once
// Audio sources: the behaviours that play sound clips.

#include "platform/assets/AssetRef.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundClip.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>

namespace tw {

class AudioSystem;
class TypeRegistry;

/// A behaviour that plays one sound clip at a time, once or looping, at a volume from 0 to 1.
///
/// Playback advances with the real frame time, not game time, so sounds go on while the game is paused
/// with a time scale of 0; a clip that does not loop ends by itself at its length. A source that is
/// disabled, or whose object is deactivated or destroyed, stops: it is silent and not playing, and being
/// enabled again does not resume it. Only Play starts it again, or `_playOnAwake`, which plays the clip
/// from the start every time the source becomes active and enabled.
class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    /* CLIP */
    const AssetRef<SoundClip>& Clip() const { return _clip; }
    /// Stops what plays, then takes the clip; Play starts it.
    void SetClip(AssetRef<SoundClip> clip);

    /* PLAYBACK */
    /// Plays the clip from its start (again, if it was playing). Nothing happens without a clip; a source
    /// that is not active and enabled warns and stays silent.
    void Play();
    void Pause();
    /// Goes on from where Pause left it.
    void UnPause();
    void Stop();
    /// Playing, not paused and not ended.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    /// Seconds into the clip; 0 once stopped or ended.
    float PlaybackTime() const { return _time; }

    /* SETTINGS */
    bool Loop() const { return _loop; }
    /// Takes effect at once: a clip that stops looping ends at its next end.
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    friend void RegisterAudioTypes(TypeRegistry& registry);

    enum class State : std::uint8_t { Stopped, Playing, Paused };

    AssetRef<SoundClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
    bool _playOnAwake = true;

    State _state = State::Stopped;
    float _time = 0.0f;
    AudioOutput::VoiceId _voice = AudioOutput::NO_VOICE;
    bool _voiceLoops = false;        // how the voice was started; the loop setting may change since
    AudioSystem* _system = nullptr;  // the system that plays this source, while it plays or is paused
};

}  // namespace tw
