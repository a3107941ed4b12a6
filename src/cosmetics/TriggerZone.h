#pragma once
// A trigger volume that switches the fight and walk bools of the first man of a crowd that enters.

#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class Animator;
class TypeRegistry;

/// When a crowd enters, sets the bool `boolParameterName` on the animator of its first man and keeps
/// that animator; when anything leaves, clears that bool and sets `walkBool` on the kept animator.
class TriggerZone final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /// The animator of the first man of the crowd that entered last (empty when he had none).
    Ref<Animator> animator;
    std::string boolParameterName = "Fight";
    std::string walkBool = "Walk";

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace tw
