/*
 * Describes the four collider behaviours to a type registry in one chained call each, tying a
 * field name to a member and, for sizes, a lower bound. The function is a friend of these classes,
 * which lets it name their private members.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

#include <typeindex>

namespace tw {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // BoxCollider stands for all four types, as it is registered first and the rest follow in the
    // same call.
    if (registry.Contains(std::type_index(typeid(BoxCollider)))) {
        return;
    }
    // The common fields are members of Collider, named here through each concrete type.
    registry.AddBehaviour<BoxCollider>("BoxCollider")
        .Field<bool>("_isTrigger", &Collider::_isTrigger)
        .Field<Vec3>("_center", &Collider::_center)
        .Field("_size", &BoxCollider::_size);
    registry.AddBehaviour<SphereCollider>("SphereCollider")
        .Field<bool>("_isTrigger", &Collider::_isTrigger)
        .Field<Vec3>("_center", &Collider::_center)
        .Field("_radius", &SphereCollider::_radius)
        .Min(0.0);
    // A height below two radii is allowed: at scale one, radius 0.5 and height 0.6 give a half
    // segment of 0.3 - 0.5, which Shape() raises to 0, leaving a sphere.
    registry.AddBehaviour<CapsuleCollider>("CapsuleCollider")
        .Field<bool>("_isTrigger", &Collider::_isTrigger)
        .Field<Vec3>("_center", &Collider::_center)
        .Field("_radius", &CapsuleCollider::_radius)
        .Min(0.0)
        .Field("_height", &CapsuleCollider::_height)
        .Min(0.0);
    // `_isTrigger` is left out because a controller is always solid.
    registry.AddBehaviour<CharacterController>("CharacterController")
        .Field<Vec3>("_center", &Collider::_center)
        .Field("_radius", &CharacterController::_radius)
        .Min(0.001)
        .Field("_height", &CharacterController::_height)
        .Min(0.0)
        .Field("_stepOffset", &CharacterController::_stepOffset)
        .Min(0.0)
        .Field("_skinWidth", &CharacterController::_skinWidth)
        .Min(0.001);
}

}  // namespace tw
