/*
 * Steps an index round a fixed ring of tracks and plays the matching clip through one audio
 * source. Start and both step methods set the index first and then call PlayTrack, which reads it;
 * pausing leaves the index alone.
 */
#include "shell/BGMusic.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"

namespace tw {

Ref<BGMusic> BGMusic::inss;

void BGMusic::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<BGMusic>("BGMusic")
        .Field("audclips", &BGMusic::audclips)
        .Field("audsource", &BGMusic::audsource)
        .Operation("NextMusic", &BGMusic::NextMusic)
        .Operation("PrevMusic", &BGMusic::PrevMusic)
        .Operation("MusicPause", &BGMusic::MusicPause);
}

void BGMusic::Start() {
    inss = this;
    // The highest index is 2, so a list of two clips already triggers the warning.
    if (audclips.size() <= static_cast<std::size_t>(LAST_TRACK)) {
        Log::Warning("The music player needs three tracks, it has " + std::to_string(audclips.size()), this);
    }
    m = 0;
    PlayTrack();
}

void BGMusic::NextMusic() {
    m = m == LAST_TRACK ? 0 : m + 1;
    PlayTrack();
}

void BGMusic::PrevMusic() {
    m = m == 0 ? LAST_TRACK : m - 1;
    PlayTrack();
}

// A paused source resumes where it stopped, while a stopped one starts its clip again; a disabled
// one is left alone.
void BGMusic::MusicPause() {
    AudioSource* source = audsource.Get();
    if (source == nullptr) {
        return;
    }
    if (source->IsPlaying()) {
        source->Pause();
    } else if (source->IsPaused()) {
        source->UnPause();
    } else if (source->IsActiveAndEnabled()) {
        source->Play();
    }
}

void BGMusic::PlayTrack() {
    AudioSource* source = audsource.Get();
    // With two clips the index can still reach 2. This check keeps the access in range, and the
    // next forward step wraps to 0.
    if (source == nullptr || static_cast<std::size_t>(m) >= audclips.size()) {
        return;
    }
    source->SetClip(audclips[static_cast<std::size_t>(m)]);
    if (source->IsActiveAndEnabled()) {
        source->Play();
    }
}

}  // namespace tw
