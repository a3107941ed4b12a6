#pragma once
// The keyboard keys that the game and its desktop controls read, and their names in input files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

// clang-format off
/// A key of a desktop keyboard, by its position rather than the character it types, so "A" is the
/// same key on every layout's bindings.
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

/// How many keys there are; every Key converts to an index below it.
inline constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::F12) + 1;

/// The key's name as input files write it: the enumerator's own name ("A", "Digit0", "LeftShift").
std::string_view KeyName(Key key);

/// The key of that exact name (letter case matters), or nothing for a name no key has.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace tw
