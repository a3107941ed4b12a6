/*
 * Pins animators to their parameter defaults by resetting them over and over. Start launches a
 * delayed routine that fills _allAnimators and then hands over to the reset loop. The loop and
 * both trigger operations work from that one list, which stays empty until the delay has passed.
 * _lockParameters begins true, and EnableAnimatorTriggers is what clears it.
 */
#include "cosmetics/AnimatorAutoDisabler.h"

#include "cosmetics/AnimatorExtensions.h"
#include "platform/animation/Animator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace tw {

void AnimatorAutoDisabler::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<AnimatorAutoDisabler>("AnimatorAutoDisabler")
        .Field("initialDelay", &AnimatorAutoDisabler::initialDelay)
        .Min(0.0)
        .Operation("TriggerResetOnly", &AnimatorAutoDisabler::TriggerResetOnly);
}

void AnimatorAutoDisabler::Awake() {
    // The first instance to wake keeps the slot. Start repeats this check because it can still run
    // on a duplicate after Destroy.
    if (_instance && _instance.Get() != this) {
        if (Scene* scene = GetSceneObject().GetScene()) {
            scene->Destroy(GetSceneObject());
        }
        return;
    }
    _instance = Ref<AnimatorAutoDisabler>(this);
}

void AnimatorAutoDisabler::Start() {
    if (_instance.Get() != this) {
        return;  // a duplicate on its way out
    }
    StartRoutine(InitializeAndLock());
}

Routine AnimatorAutoDisabler::InitializeAndLock() {
    co_await WaitSeconds{initialDelay};
    CollectAnimators();
    StartRoutine(ForceLockLoop());
}

// The list is a snapshot: an animator created after this call is neither locked nor triggered.
void AnimatorAutoDisabler::CollectAnimators() {
    _allAnimators.clear();
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (Animator* animator : scene->FindAll<Animator>()) {
            _allAnimators.emplace_back(animator);
        }
    }
}

Routine AnimatorAutoDisabler::ForceLockLoop() {
    // The flag is read again after each wait, so once it is cleared the loop ends without another
    // reset, which would withdraw the forced triggers.
    while (_lockParameters) {
        for (const Ref<Animator>& animator : _allAnimators) {
            if (animator) {
                animator->ResetParameters();
            }
        }
        co_await WaitSeconds{LOCK_INTERVAL};
    }
}

bool AnimatorAutoDisabler::HasParameter(const Animator& animator, std::string_view paramName) const {
    return AnimatorExtensions::HasParameter(animator, paramName);
}

void AnimatorAutoDisabler::EnableAnimatorTriggers(const std::vector<std::string>& triggerNames) {
    _lockParameters = false;
    for (const Ref<Animator>& ref : _allAnimators) {
        Animator* animator = ref.Get();
        if (animator == nullptr) {
            continue;
        }
        // The reset has to come before SetTrigger, since it withdraws triggers as well.
        animator->ResetParameters();
        for (const std::string& name : triggerNames) {
            if (HasParameter(*animator, name)) {
                animator->SetTrigger(name);
                animator->CrossFade(name, 0.0f);
            }
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < triggerNames.size(); ++i) {
        joined += (i == 0 ? "" : ", ") + triggerNames[i];
    }
    // Lists the names asked for, found or not: "Run" and "Win" give "Run, Win".
    Log::Info("Animator triggers forced: " + joined);
}

// Leaves _lockParameters alone, so while the lock holds, the loop's next pass resets these
// animators again.
void AnimatorAutoDisabler::TriggerResetOnly() {
    for (const Ref<Animator>& animator : _allAnimators) {
        if (animator && AnimatorExtensions::HasParameter(*animator, "Reset")) {
            animator->SetTrigger("Reset");
        }
    }
}

}  // namespace tw
