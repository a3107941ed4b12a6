#pragma once
// The background music: a ring of three tracks that buttons step through and pause.

#include "platform/assets/AssetRef.h"
#include "platform/audio/SoundClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

#include <vector>

namespace tw {

class AudioSource;
class TypeRegistry;

/// Plays track 0 of its playlist from its first frame; next and previous step round the ring
/// 0 → 1 → 2 → 0 and back. A track change while the source is switched off (the sound switch is off)
/// only sets the track, which plays from its start when the source is switched on again. A playlist
/// of fewer than three tracks is logged once and the missing ones are skipped silently.
class BGMusic final : public Behaviour {
public:
    static constexpr int LAST_TRACK = 2;
    static void Reflect(TypeRegistry& registry);

    /// The player that started last.
    static BGMusic* Current() { return inss.Get(); }

    /* CLICK HANDLERS */
    void NextMusic();
    void PrevMusic();
    /// Pauses what plays; otherwise plays.
    void MusicPause();

    int TrackIndex() const { return m; }

protected:
    void Start() override;

private:
    void PlayTrack();

    static Ref<BGMusic> inss;
    std::vector<AssetRef<SoundClip>> audclips;
    Ref<AudioSource> audsource;
    int m = 0;
};

}  // namespace tw
