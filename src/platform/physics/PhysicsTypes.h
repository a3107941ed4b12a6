#pragma once
// Start-up registration of the physics behaviours with the type table.

namespace tw {

class TypeRegistry;

/// Registers BoxCollider (`_isTrigger`, `_center`, `_size`), SphereCollider (`_isTrigger`, `_center`,
/// `_radius`), CapsuleCollider (`_isTrigger`, `_center`, `_radius`, `_height`) and CharacterController
/// (`_center`, `_radius`, `_height`, `_stepOffset`, `_skinWidth`) so that templates and scenes can carry
/// them. Safe to call more than once: a registry that knows the types already is left as it is.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace tw
