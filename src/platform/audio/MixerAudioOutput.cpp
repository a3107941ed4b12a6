#include "platform/audio/MixerAudioOutput.h"

#include "platform/audio/SoundClip.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioOutput> MixerAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); the game plays without sound");
        return std::make_unique<NullAudioOutput>();
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Cannot open the audio device (") + Mix_GetError() +
                     "); the game plays without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioOutput>();
    }
    return std::unique_ptr<AudioOutput>(new MixerAudioOutput());
}

MixerAudioOutput::MixerAudioOutput() {
    _channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNEL_COUNT)), NO_VOICE);
}

MixerAudioOutput::~MixerAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _chunks) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::VoiceId MixerAudioOutput::Start(const SoundClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return NO_VOICE;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!_warnedFull) {
            _warnedFull = true;
            Log::Warning("Every one of the " + std::to_string(ChannelCount()) +
                         " sound channels is busy; \"" + clip.Path() + "\" is not heard");
        }
        return NO_VOICE;
    }
    // The volume goes first, so the voice never starts at the channel's previous one.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        return NO_VOICE;
    }
    const VoiceId voice = _nextVoice++;
    _channelVoices[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudioOutput::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoices[static_cast<std::size_t>(channel)] = NO_VOICE;
    }
}

void MixerAudioOutput::Pause(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Pause(channel);
    }
}

void MixerAudioOutput::Resume(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Resume(channel);
    }
}

void MixerAudioOutput::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool MixerAudioOutput::IsVoicePlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const SoundClip& clip) {
    const std::string file = clip.File().string();
    if (auto it = _chunks.find(file); it != _chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        Log::Warning("Cannot load the sound \"" + clip.Path() + "\" (" + Mix_GetError() + ")");
    }
    _chunks.emplace(file, chunk);  // a file that failed is not tried again
    return chunk;
}

int MixerAudioOutput::FreeChannel() {
    // Only this thread starts channels; the mixer's thread only ends them, so a free one stays free.
    for (;;) {
        for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
            if (Mix_Playing(static_cast<int>(channel)) == 0) {
                return static_cast<int>(channel);
            }
        }
        const int count = ChannelCount();
        if (count >= MAX_CHANNEL_COUNT) {
            return -1;
        }
        _channelVoices.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, MAX_CHANNEL_COUNT))), NO_VOICE);
        if (ChannelCount() <= count) {
            return -1;
        }
    }
}

int MixerAudioOutput::ChannelOf(VoiceId voice) const {
    if (voice == NO_VOICE) {
        return -1;
    }
    for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
        if (_channelVoices[channel] == voice) {
            return Mix_Playing(static_cast<int>(channel)) != 0 ? static_cast<int>(channel) : -1;
        }
    }
    return -1;
}

}  // namespace tw
