#pragma once
// The game's sound switch: music and effects on or off, kept in the store between runs.

#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// Puts the stored switch ("SoundState") into effect on its first frame; it sits on the audio holder,
/// next to its DonotDestroy, so the switch a player chose holds from the start of every run. A
/// switch never stored counts as on: a fresh install has sound.
///
/// Off, the holder's music source is disabled (so the music stops) and every sound is muted (so the
/// effects are silent too); on, the music source is enabled again, which starts its track from the
/// top, and the mute is lifted.
class SoundSwitch final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /// The stored switch: 1 on, 0 off, missing on.
    static bool StoredIsOn();
    /// Writes the switch to the store.
    static void Store(bool on);
    /// Turns the audio holder's music source and the master mute to the switch. Without a holder only
    /// the mute follows.
    static void Apply(bool on);

protected:
    void Start() override;
};

}  // namespace tw
