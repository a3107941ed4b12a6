#pragma once
// The master sound switch, for game code.

namespace tw {

/// Reads and sets the current engine's master mute (see AudioSystem::SetMuted): muted, every voice is
/// silent while the sources go on playing, so unmuting brings back what is still playing. Without an
/// engine or an audio system the calls do nothing and the sound reads as not muted.
namespace Sound {
void SetMuted(bool muted);
bool IsMuted();
}  // namespace Sound

}  // namespace tw
