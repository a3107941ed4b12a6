/*
 * Keeps a source's playing state and clock, and passes changes on to the audio system that holds
 * its voice. The state changes even without a voice, so a source runs on silently when the output
 * could not play its clip. Stop, which disabling and changing the clip go through, resets the
 * clock and takes the source off the system's list.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"

namespace tw {

AudioSource::~AudioSource() {
    if (_system != nullptr) {
        _system->Forget(*this);
    }
}

void AudioSource::SetClip(AssetRef<SoundClip> clip) {
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play an audio source that is not active and enabled", this);
        return;
    }
    if (!_clip) {
        return;
    }
    // StopVoice ends the old voice but leaves the source listed, so a replay keeps its place and
    // StartVoice adds no second entry.
    if (_system != nullptr) {
        _system->StopVoice(*this);
    }
    _state = State::Playing;
    _time = 0.0f;
    if (AudioSystem* system = _system != nullptr ? _system : AudioSystem::Current()) {
        system->StartVoice(*this);
    }
}

void AudioSource::Pause() {
    if (_state != State::Playing) {
        return;
    }
    _state = State::Paused;
    if (_system != nullptr && _voice != AudioOutput::NO_VOICE) {
        _system->Output().Pause(_voice);
    }
}

void AudioSource::UnPause() {
    if (_state != State::Paused) {
        return;
    }
    _state = State::Playing;
    if (_system != nullptr && _voice != AudioOutput::NO_VOICE) {
        _system->Output().Resume(_voice);
    }
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _time = 0.0f;
    if (_system != nullptr) {
        _system->Forget(*this);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = Math::Clamp01(volume);
    if (_system != nullptr && _voice != AudioOutput::NO_VOICE) {
        _system->Output().SetVolume(_voice, _system->HeardVolume(_volume));
    }
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace tw
