/*
 * Pairs the names of AudioSource's private fields with member pointers in a type registry, which
 * being a friend of the class allows, and leaves an earlier registration alone.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"

#include <typeindex>

namespace tw {

void RegisterAudioTypes(TypeRegistry& registry) {
    if (registry.Contains(std::type_index(typeid(AudioSource)))) {
        return;
    }
    registry.AddBehaviour<AudioSource>("AudioSource")
        .Field("_clip", &AudioSource::_clip)
        .Field("_loop", &AudioSource::_loop)
        .Field("_volume", &AudioSource::_volume)
        .Range(0.0, 1.0)
        .Field("_playOnAwake", &AudioSource::_playOnAwake);
}

}  // namespace tw
