#pragma once
// The engine's own behaviour types that data files may name.

namespace tw {

class TypeRegistry;

/// Registers animation, physics, audio, rendering and UI types (once per process).
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace tw
