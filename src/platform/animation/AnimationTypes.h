#pragma once
// Start-up registration of the animation behaviours with the type table.

namespace tw {

class TypeRegistry;

/// Registers Animator (fields `_controller`, `_speed`) so that templates and scenes can carry it.
/// Safe to call more than once: a registry that knows the types already is left as it is.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace tw
