/*
 * Stands in for a real output by turning calls into records on one list, which Count scans by
 * kind. Start hands out a new voice id whether or not it records, so the audio system follows its
 * sources just as it would with sound.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <utility>

namespace tw {

AudioOutput::VoiceId NullAudioOutput::Start(const SoundClip& clip, bool loop, float volume) {
    // Counting starts at 1, which keeps 0 for NO_VOICE until the 32-bit counter wraps.
    const VoiceId voice = _nextVoice++;
    if (_rememberCalls) {  // a run without sound copies no clip's path for each sound it starts
        Remember({AudioCall::Kind::Start, voice, clip.Path(), loop, volume});
    }
    return voice;
}

void NullAudioOutput::Stop(VoiceId voice) {
    Remember({AudioCall::Kind::Stop, voice, {}, false, 0.0f});
}

void NullAudioOutput::Pause(VoiceId voice) {
    Remember({AudioCall::Kind::Pause, voice, {}, false, 0.0f});
}

void NullAudioOutput::Resume(VoiceId voice) {
    Remember({AudioCall::Kind::Resume, voice, {}, false, 0.0f});
}

void NullAudioOutput::SetVolume(VoiceId voice, float volume) {
    Remember({AudioCall::Kind::SetVolume, voice, {}, false, volume});
}

void NullAudioOutput::Remember(AudioCall call) {
    if (_rememberCalls) {
        _calls.push_back(std::move(call));
    }
}

std::size_t NullAudioOutput::Count(AudioCall::Kind kind) const {
    return static_cast<std::size_t>(std::count_if(
        _calls.begin(), _calls.end(), [kind](const AudioCall& call) { return call.kind == kind; }));
}

}  // namespace tw
