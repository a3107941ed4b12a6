/*
 * Keeps saving the switch apart from applying it: Store only writes and Apply only changes what is
 * heard, so a caller that flips the switch needs both. Start applies the stored value and writes
 * nothing.
 */
#include "shell/SoundSwitch.h"

#include "level/StoreKeys.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PersistentStore.h"
#include "shell/DonotDestroy.h"

namespace tw {

void SoundSwitch::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<SoundSwitch>("SoundSwitch");
}

bool SoundSwitch::StoredIsOn() {
    // Any stored value other than 0 reads as on.
    return Engine::Current().Store().GetInt(StoreKeys::SOUND_STATE, 1) != 0;
}

void SoundSwitch::Store(bool on) {
    Engine::Current().Store().SetInt(StoreKeys::SOUND_STATE, on ? 1 : 0);
}

void SoundSwitch::Apply(bool on) {
    // The mute comes before the holder lookup, so it does not depend on any of the null checks
    // below.
    Sound::SetMuted(!on);
    const DonotDestroy* holder = DonotDestroy::Instance();
    SceneObject* audio = holder != nullptr ? holder->AudioObject() : nullptr;
    AudioSource* source = audio != nullptr ? audio->GetBehaviour<AudioSource>() : nullptr;
    if (source != nullptr) {
        source->SetEnabled(on);
    }
}

void SoundSwitch::Start() {
    Apply(StoredIsOn());
}

}  // namespace tw
