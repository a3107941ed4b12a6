#pragma once
// A pressure plate that lifts the scene's animator lock and forces its triggers.

#include "platform/scene/Behaviour.h"

#include <string>
#include <vector>

namespace tw {

class TypeRegistry;

/// A trigger volume: the first character controller that steps into it makes the scene's
/// AnimatorAutoDisabler release its animators with `triggerNames`. It works once.
class AnimatorLockRelease final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    bool HasReleased() const { return _hasReleased; }

    std::vector<std::string> triggerNames;

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool _hasReleased = false;
};

}  // namespace tw
