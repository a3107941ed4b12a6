#pragma once
// The audio holder that lives from the menu into the game.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace tw {

class SceneObject;
class TypeRegistry;

/// Keeps its scene object alive across scene loads, as the one audio holder of the run. A holder in
/// a scene loaded later is a duplicate: on its first frame it removes its own object, switched off at
/// once so that nothing on it starts playing in the frame before it goes.
class DonotDestroy final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /// The one live holder; empty until the first holder runs its first frame, and once it is gone.
    static DonotDestroy* Instance() { return instance.Get(); }
    /// The object whose audio source the menu's sound switch turns on and off.
    SceneObject* AudioObject() const { return Audio.Get(); }

protected:
    void Start() override;

private:
    static Ref<DonotDestroy> instance;
    Ref<SceneObject> Audio;
};

}  // namespace tw
