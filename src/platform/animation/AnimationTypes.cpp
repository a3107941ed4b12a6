/*
 * Puts Animator into a type registry with two fields, asking first whether its type index is there
 * so that a second call adds nothing.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/assets/TypeRegistry.h"

#include <typeindex>

namespace tw {

void RegisterAnimationTypes(TypeRegistry& registry) {
    if (registry.Contains(std::type_index(typeid(Animator)))) {
        return;
    }
    registry.AddBehaviour<Animator>("Animator")
        .Field("_controller", &Animator::_controller)
        .Field("_speed", &Animator::_speed)
        .Min(0.0);
}

}  // namespace tw
