#pragma once
// The keyboard keys of the window, as the game's keys.

#include "platform/input/Key.h"

#include <SDL2/SDL_scancode.h>

#include <optional>

namespace tw {

/// The game's key at that physical position, or nothing for keys the game does not know.
std::optional<Key> KeyFromScancode(SDL_Scancode scancode);

}  // namespace tw
