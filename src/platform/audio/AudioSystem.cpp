/*
 * Follows the sources that play or are paused in one list and keeps their time without asking the
 * output. StartVoice puts a source on the list and sets its back pointer; Forget, or the sweep at
 * the end of BeginFrame, takes it off and clears the pointer, so the two agree between calls.
 * BeginFrame adds the real frame time to the playing sources, and Advance decides whether a clip
 * wraps round or ends.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Frame times summed in floats fall a hair short of a clip's exact length; that still counts as its end.
constexpr float END_TOLERANCE = 1e-5f;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output)
    : _output(output ? std::move(output) : std::make_unique<NullAudioOutput>()) {}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; with the pointer cleared, their destructors do not call back
    // into it.
    for (AudioSource* source : _sources) {
        source->_system = nullptr;
        source->_voice = AudioOutput::NO_VOICE;
    }
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    // Voice ids belong to the output that gave them out, so the old voices stop before it is
    // replaced.
    for (AudioSource* source : _sources) {
        StopVoice(*source);
    }
    _output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    // Each source already points here, so StartVoice adds nothing to the list being walked.
    for (AudioSource* source : _sources) {
        StartVoice(*source);
        if (source->_state == AudioSource::State::Paused && source->_voice != AudioOutput::NO_VOICE) {
            _output->Pause(source->_voice);
        }
    }
}

void AudioSystem::SetMuted(bool muted) {
    if (_muted == muted) {
        return;
    }
    _muted = muted;
    for (AudioSource* source : _sources) {
        if (source->_voice != AudioOutput::NO_VOICE) {
            _output->SetVolume(source->_voice, HeardVolume(source->_volume));
        }
    }
}

void AudioSystem::BeginFrame() {
    Engine* engine = Engine::TryCurrent();
    const float seconds = engine != nullptr ? engine->GetClock().UnscaledDeltaTime() : 0.0f;
    if (seconds <= 0.0f) {
        return;
    }
    for (AudioSource* source : _sources) {
        if (source->_state == AudioSource::State::Playing) {
            Advance(*source, seconds);
        }
    }
    // Ended sources leave after the loop, because erasing inside Advance would upset the walk over
    // the list.
    std::erase_if(_sources, [](AudioSource* source) {
        if (source->_state != AudioSource::State::Stopped) {
            return false;
        }
        source->_system = nullptr;
        return true;
    });
}

void AudioSystem::StartVoice(AudioSource& source) {
    source._voice = _output->Start(*source._clip, source._loop, HeardVolume(source._volume));
    source._voiceLoops = source._loop;
    if (source._system != this) {
        source._system = this;
        _sources.push_back(&source);
    }
}

void AudioSystem::StopVoice(AudioSource& source) {
    if (source._voice != AudioOutput::NO_VOICE) {
        _output->Stop(source._voice);
        source._voice = AudioOutput::NO_VOICE;
    }
}

void AudioSystem::Forget(AudioSource& source) {
    StopVoice(source);
    std::erase(_sources, &source);
    source._system = nullptr;
}

void AudioSystem::Advance(AudioSource& source, float seconds) {
    const float length = source._clip ? source._clip->Length() : 0.0f;
    source._time += seconds;
    if (source._time + END_TOLERANCE < length) {
        return;
    }
    if (source._loop) {
        // Whole lengths are taken off, so a long frame may pass several ends: 5.0 s into a 2 s
        // clip becomes 1.0. A time of 1.999995 already counts as an end and would give -0.000005,
        // which max raises to 0.
        source._time =
            length > 0.0f
                ? std::max(source._time - length * std::floor((source._time + END_TOLERANCE) / length), 0.0f)
                : 0.0f;
        if (!source._voiceLoops) {
            // Looping was switched on after a one-shot voice started; that voice has ended by now.
            StopVoice(source);
            StartVoice(source);
        }
        return;
    }
    if (source._voiceLoops) {
        StopVoice(source);  // looping was switched off: this end is the last
    }
    source._voice = AudioOutput::NO_VOICE;  // a one-shot voice ends by itself
    source._state = AudioSource::State::Stopped;
    source._time = 0.0f;
}

}  // namespace tw
