#pragma once
// Every behaviour and record type that data files may name.

namespace tw {

/// Registers the engine's and the game's types in the global type table (once per process).
void RegisterAllTypes();

}  // namespace tw
