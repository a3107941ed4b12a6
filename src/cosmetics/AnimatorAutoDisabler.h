#pragma once
// The scene's animator lock: holds every animator at its parameter defaults until triggers are forced.

#include "platform/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Animator;
class TypeRegistry;

/// At most one per scene. `initialDelay` seconds after its first frame it collects every animator on
/// an active object of the loaded scenes and, every 0.05 s of game time, resets all their parameters
/// (float and int 0, bool false, trigger withdrawn), so that nothing the scene does moves them.
/// `EnableAnimatorTriggers` lifts the lock for good and starts the named states; `TriggerResetOnly`
/// fires "Reset" where an animator has it. A later duplicate destroys its own scene object.
class AnimatorAutoDisabler final : public Behaviour {
public:
    static constexpr float LOCK_INTERVAL = 0.05f;

    static void Reflect(TypeRegistry& registry);

    /// The one live disabler, or null.
    static AnimatorAutoDisabler* Instance() { return _instance.Get(); }

    bool HasParameter(const Animator& animator, std::string_view paramName) const;
    /// Ends the lock, resets every collected animator and, on those that have a parameter of a name,
    /// fires that trigger and starts the state of the same name at once.
    void EnableAnimatorTriggers(const std::vector<std::string>& triggerNames);
    /// Fires "Reset" on every collected animator that has it; nothing else changes.
    void TriggerResetOnly();

    /* STATE, for tests and debugging */
    const std::vector<Ref<Animator>>& AllAnimators() const { return _allAnimators; }
    bool IsLocking() const { return _lockParameters; }

    float initialDelay = 2.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine InitializeAndLock();
    Routine ForceLockLoop();
    void CollectAnimators();

    static inline Ref<AnimatorAutoDisabler> _instance;

    std::vector<Ref<Animator>> _allAnimators;
    bool _lockParameters = true;
};

}  // namespace tw
