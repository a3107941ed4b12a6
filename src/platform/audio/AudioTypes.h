#pragma once
// Start-up registration of the audio behaviours with the type table.

namespace tw {

class TypeRegistry;

/// Registers AudioSource (fields `_clip`, `_loop`, `_volume` in [0, 1], `_playOnAwake`) so that templates
/// and scenes can carry it. Safe to call more than once: a registry that knows the type already is left
/// as it is.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace tw
