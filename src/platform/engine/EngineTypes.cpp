/*
 * Passes the caller's one registry in turn to the animation, physics, audio, render and UI
 * modules, so a single call registers all five groups.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace tw {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterAnimationTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
}

}  // namespace tw
