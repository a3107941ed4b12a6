/*
 * Turns a Key into its name and back through one compile-time table, whose positions match the
 * enumerators' values. One direction indexes the table and the other searches it, so both stay
 * consistent as long as that order holds.
 */
#include "platform/input/Key.h"

#include <array>

namespace tw {
namespace {

// In the order of the enumeration, so a key's index is its name's index.
// clang-format off
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

static_assert(KEY_NAMES[static_cast<std::size_t>(Key::Digit0)] == "Digit0");
static_assert(KEY_NAMES[static_cast<std::size_t>(Key::Space)] == "Space");
static_assert(KEY_NAMES[static_cast<std::size_t>(Key::LeftShift)] == "LeftShift");
static_assert(KEY_NAMES[static_cast<std::size_t>(Key::F1)] == "F1");
// A table one name short would still compile, its last element an empty view; this check on the
// last slot catches it.
static_assert(KEY_NAMES[KEY_COUNT - 1] == "F12");

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value cast from outside the enumeration gives an empty view instead of reading past the
    // table.
    return index < KEY_COUNT ? KEY_NAMES[index] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t index = 0; index < KEY_COUNT; ++index) {
        // The comparison is exact, so "leftshift" finds nothing.
        if (KEY_NAMES[index] == name) {
            return static_cast<Key>(index);
        }
    }
    return std::nullopt;
}

}  // namespace tw
