/*
 * Forwards the mute switch to the current AudioSystem, which is looked up afresh on each call; no
 * state lives here.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioSystem.h"

namespace tw::Sound {

void SetMuted(bool muted) {
    if (AudioSystem* system = AudioSystem::Current()) {
        system->SetMuted(muted);
    }
}

bool IsMuted() {
    const AudioSystem* system = AudioSystem::Current();
    return system != nullptr && system->IsMuted();
}

}  // namespace tw::Sound
