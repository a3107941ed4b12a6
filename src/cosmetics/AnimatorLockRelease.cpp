/*
 * Turns a character controller's entry into a volume into a single EnableAnimatorTriggers call on
 * the disabler found through the static Instance.
 */
#include "cosmetics/AnimatorLockRelease.h"

#include "cosmetics/AnimatorAutoDisabler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"

namespace tw {

void AnimatorLockRelease::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<AnimatorLockRelease>("AnimatorLockRelease")
        .Field("triggerNames", &AnimatorLockRelease::triggerNames);
}

void AnimatorLockRelease::OnTriggerEnter(Collider& other) {
    if (_hasReleased || dynamic_cast<CharacterController*>(&other) == nullptr) {
        return;
    }
    // Set before the lookup, so without a disabler the warning appears once and later entries do
    // nothing.
    _hasReleased = true;
    AnimatorAutoDisabler* disabler = AnimatorAutoDisabler::Instance();
    if (disabler == nullptr) {
        Log::Warning("AnimatorLockRelease: the scene has no AnimatorAutoDisabler to release", this);
        return;
    }
    disabler->EnableAnimatorTriggers(triggerNames);
}

}  // namespace tw
