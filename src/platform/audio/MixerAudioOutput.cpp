/*
 * Plays voices on SDL_mixer channels, with a table whose index is the mixer's channel number and
 * whose entry names the voice last started there. Start finds or loads the clip's samples, limits
 * one-shots of the same sound, picks a channel and records the new voice; the other calls turn a
 * voice id back into a channel through ChannelOf. Entries are not cleared when a sound ends by
 * itself, so the code asks Mix_Playing before it believes one. Loaded samples stay cached by file
 * until the destructor frees them.
 */
#include "platform/audio/MixerAudioOutput.h"

#include "platform/audio/SoundClip.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {
namespace {

// Within a few percent either way: heard as the same sound from a different man, not as a new note.
constexpr float PITCHES[] = {0.94f, 0.97f, 1.0f, 1.03f, 1.06f};

// Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// The chunk's sound played `pitch` times faster, resampled linearly; null unless the device takes
/// 16-bit samples, the format this reads.
Mix_Chunk* Repitched(const Mix_Chunk& chunk, float pitch) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) {
        return nullptr;
    }
    const auto* in = reinterpret_cast<const Sint16*>(chunk.abuf);
    const std::size_t inFrames = chunk.alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
    // A higher pitch needs fewer frames: 1000 become 943 at 1.06 and 1063 at 0.94.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / pitch);
    if (inFrames < 2 || outFrames < 2) {
        return nullptr;
    }
    const std::size_t bytes = outFrames * sizeof(Sint16) * static_cast<std::size_t>(channels);
    // Mix_FreeChunk releases samples with SDL_free, so they must come from SDL's allocator.
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (out == nullptr) {
        return nullptr;
    }
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * pitch;
        // The output frame falls between input frames i and i + 1: frame 3 at pitch 1.06 reads at
        // 3.18, so 18% of the way from frame 3 to frame 4. Stopping i at the second last frame
        // keeps i + 1 inside the input, and a position past the last frame then takes t = 1, the
        // last sample itself.
        const std::size_t i = std::min(static_cast<std::size_t>(at), inFrames - 2);
        const double t = std::min(at - static_cast<double>(i), 1.0);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b = in[(i + 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    Mix_Chunk* repitched = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (repitched == nullptr) {
        SDL_free(out);
        return nullptr;
    }
    repitched->allocated = 1;  // Mix_FreeChunk frees the samples too
    return repitched;
}

}  // namespace

std::unique_ptr<AudioOutput> MixerAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game plays without sound");
        return std::make_unique<NullAudioOutput>(false);  // a game without sound keeps no list of its sounds
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("The audio device does not open (") + Mix_GetError() +
                  "): the game plays without sound");
        // Balances the successful SDL_InitSubSystem above, since no MixerAudioOutput will exist to
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioOutput>(false);  // a game without sound keeps no list of its sounds
    }
    return std::unique_ptr<AudioOutput>(new MixerAudioOutput());
}

MixerAudioOutput::MixerAudioOutput() {
    // The table takes the size the mixer really allocated, which may differ from the one asked
    // for.
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNEL_COUNT)));
}

MixerAudioOutput::~MixerAudioOutput() {
    // Channels must be silent before their samples are freed below.
    Mix_HaltChannel(-1);
    for (auto& [file, sound] : _sounds) {
        for (Mix_Chunk* chunk : sound.pitched) {
            // The variant at pitch 1 is sound.chunk itself; freeing it here as well would free it
            // twice.
            if (chunk != sound.chunk) {
                Mix_FreeChunk(chunk);
            }
        }
        if (sound.chunk != nullptr) {
            Mix_FreeChunk(sound.chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::VoiceId MixerAudioOutput::Start(const SoundClip& clip, bool loop, float volume) {
    Sound* sound = SoundFor(clip);
    if (sound == nullptr || sound->chunk == nullptr) {
        return NO_VOICE;
    }
    if (!loop && !MakeRoomForOneShot(*sound)) {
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
    Mix_Chunk* chunk = loop ? sound->chunk : OneShotChunk(*sound);
    // The volume goes first, so the voice never starts at the channel's previous one.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        return NO_VOICE;
    }
    const VoiceId voice = _nextVoice++;
    // Overwriting the entry also makes the id of the voice that used this channel before unknown
    // to ChannelOf.
    _channels[static_cast<std::size_t>(channel)] = {voice, sound, !loop, SDL_GetTicks()};
    return voice;
}

void MixerAudioOutput::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Release(channel);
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

void MixerAudioOutput::SetSuspended(bool suspended) {
    if (suspended) {
        for (int channel = 0; channel < static_cast<int>(_channels.size()); ++channel) {
            // Mix_Playing also counts paused channels, so the second test leaves out those the
            // game paused; they are not put on the list and stay paused after. A repeated call
            // with true finds the held channels paused already and adds none twice.
            if (Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0) {
                Mix_Pause(channel);
                _heldWhileSuspended.push_back(channel);
            }
        }
        return;
    }
    for (const int channel : _heldWhileSuspended) {
        Mix_Resume(channel);
    }
    _heldWhileSuspended.clear();
}

bool MixerAudioOutput::IsVoicePlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

bool MixerAudioOutput::IsVoicePaused(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Paused(channel) != 0;
}

int MixerAudioOutput::OneShotsPlaying(const SoundClip& clip) const {
    const auto it = _sounds.find(clip.File().string());
    if (it == _sounds.end()) {
        return 0;
    }
    int playing = 0;
    for (std::size_t channel = 0; channel < _channels.size(); ++channel) {
        const Channel& c = _channels[channel];
        playing += c.voice != NO_VOICE && c.oneShot && c.sound == &it->second &&
                   Mix_Playing(static_cast<int>(channel)) != 0;
    }
    return playing;
}

int MixerAudioOutput::PitchCount(const SoundClip& clip) const {
    const auto it = _sounds.find(clip.File().string());
    // The variants are made at the first one-shot, so a sound that has only looped counts 0.
    return it != _sounds.end() ? static_cast<int>(it->second.pitched.size()) : 0;
}

MixerAudioOutput::Sound* MixerAudioOutput::SoundFor(const SoundClip& clip) {
    const std::string file = clip.File().string();
    if (auto it = _sounds.find(file); it != _sounds.end()) {
        return &it->second;
    }
    Sound sound;
    sound.chunk = Mix_LoadWAV(file.c_str());
    if (sound.chunk == nullptr) {
        Log::Warning("Cannot load the sound \"" + clip.Path() + "\" (" + Mix_GetError() + ")");
    }
    return &_sounds.emplace(file, sound).first->second;  // a file that failed is not tried again
}

Mix_Chunk* MixerAudioOutput::OneShotChunk(Sound& sound) {
    if (sound.pitched.empty()) {
        // Built once per sound and kept. A pitch that Repitched cannot make is skipped, so on a
        // device without 16-bit samples the choice is the original alone.
        for (const float pitch : PITCHES) {
            Mix_Chunk* chunk = pitch == 1.0f ? sound.chunk : Repitched(*sound.chunk, pitch);
            if (chunk != nullptr) {
                sound.pitched.push_back(chunk);
            }
        }
    }
    if (sound.pitched.empty()) {
        return sound.chunk;
    }
    std::uniform_int_distribution<std::size_t> pick(0, sound.pitched.size() - 1);
    return sound.pitched[pick(_pitchChoice)];
}

bool MixerAudioOutput::MakeRoomForOneShot(const Sound& sound) {
    const std::uint32_t now = SDL_GetTicks();
    int playing = 0;
    int startedTogether = 0;
    int oldest = -1;
    for (std::size_t channel = 0; channel < _channels.size(); ++channel) {
        const Channel& c = _channels[channel];
        if (c.voice == NO_VOICE || !c.oneShot || c.sound != &sound ||
            Mix_Playing(static_cast<int>(channel)) == 0) {
            continue;
        }
        ++playing;
        startedTogether += now - c.startedAt < START_WINDOW_MS;
        if (oldest < 0 || c.startedAt < _channels[static_cast<std::size_t>(oldest)].startedAt) {
            oldest = static_cast<int>(channel);
        }
    }
    // Refusal comes before the release, so a start that is turned down does not cut off a playing
    // voice.
    if (startedTogether >= MAX_STARTS_TOGETHER) {
        return false;
    }
    if (playing >= MAX_VOICES_PER_SOUND && oldest >= 0) {
        Release(oldest);
    }
    return true;
}

// Asks the mixer rather than the table, because a released channel stays busy while it fades and
// an ended voice keeps its entry. When all are busy the number of channels doubles up to the
// limit, 16 to 32 for example, and the search runs again to find a new one.
int MixerAudioOutput::FreeChannel() {
    // Only this thread starts channels; the mixer's thread only ends them, so a free one stays free.
    for (;;) {
        for (std::size_t channel = 0; channel < _channels.size(); ++channel) {
            if (Mix_Playing(static_cast<int>(channel)) == 0) {
                return static_cast<int>(channel);
            }
        }
        const int count = ChannelCount();
        if (count >= MAX_CHANNEL_COUNT) {
            return -1;
        }
        _channels.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, MAX_CHANNEL_COUNT))));
        // Without growth another round would find nothing new and might never end, so the search
        // gives up.
        if (ChannelCount() <= count) {
            return -1;
        }
    }
}

int MixerAudioOutput::ChannelOf(VoiceId voice) const {
    // Entries without a voice hold this value too, so a search would match one of them.
    if (voice == NO_VOICE) {
        return -1;
    }
    for (std::size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].voice == voice) {
            // An id stays in the table after its sound ends; the mixer tells whether it still
            // plays, and a paused voice counts as playing.
            return Mix_Playing(static_cast<int>(channel)) != 0 ? static_cast<int>(channel) : -1;
        }
    }
    return -1;
}

void MixerAudioOutput::Release(int channel) {
    // A fade of a few milliseconds instead of a cut: a sound stopped mid-wave would click. The channel
    // stays busy until the fade ends, and the voice is forgotten at once.
    if (Mix_Paused(channel) != 0) {
        // A paused channel is not mixed, so a fade there would not advance and the channel would
        // stay busy.
        Mix_HaltChannel(channel);
    } else if (Mix_FadeOutChannel(channel, STOP_FADE_MS) == 0) {
        Mix_HaltChannel(channel);
    }
    _channels[static_cast<std::size_t>(channel)] = Channel{};
}

}  // namespace tw
