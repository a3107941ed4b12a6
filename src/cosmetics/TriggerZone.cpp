/*
 * Turns contact with a crowd into animator bools. Entering keeps the animator of the crowd's first
 * man, and leaving acts on that kept animator, so an exit before such an entry does nothing.
 */
#include "cosmetics/TriggerZone.h"

#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "platform/animation/Animator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace tw {

void TriggerZone::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<TriggerZone>("TriggerZone")
        .Field("boolParameterName", &TriggerZone::boolParameterName)
        .Field("walkBool", &TriggerZone::walkBool);
}

void TriggerZone::OnTriggerEnter(Collider& other) {
    const Crowd* crowd = other.GetSceneObject().GetBehaviourInParent<Crowd>();
    // Returning here leaves the animator kept from an earlier entry in place.
    if (crowd == nullptr || crowd->Men().empty() || crowd->Men()[0] == nullptr) {
        return;
    }
    animator = Ref<Animator>(crowd->Men()[0]->GetSceneObject().GetBehaviour<Animator>());
    if (animator) {
        animator->SetBool(boolParameterName, true);
    }
}

void TriggerZone::OnTriggerExit(Collider& /*other*/) {
    if (animator) {
        animator->SetBool(boolParameterName, false);
        animator->SetBool(walkBool, true);
    }
}

}  // namespace tw
