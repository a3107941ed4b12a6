/*
 * Checks that the table of key names works in both directions and that lookup by name is exact.
 */
#include "platform/input/Key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tw {
namespace {

TEST(KeyTest, EveryKeyHasItsOwnNameThatLeadsBackToIt) {
    std::set<std::string_view> names;
    // Casting each index to a Key relies on the keys being numbered from 0 to KEY_COUNT - 1
    // without gaps.
    for (std::size_t index = 0; index < KEY_COUNT; ++index) {
        const Key key = static_cast<Key>(index);
        const std::string_view name = KeyName(key);
        EXPECT_FALSE(name.empty()) << "key " << index;
        // insert reports false when the name is already in the set, which catches duplicates.
        EXPECT_TRUE(names.insert(name).second) << "two keys are named " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

TEST(KeyTest, NamesAreTheOnesInputFilesUse) {
    const std::pair<std::string_view, Key> known[] = {
        {"A", Key::A},
        {"Z", Key::Z},
        {"Digit0", Key::Digit0},
        {"Digit9", Key::Digit9},
        {"Space", Key::Space},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"Tab", Key::Tab},
        {"LeftShift", Key::LeftShift},
        {"RightShift", Key::RightShift},
        {"UpArrow", Key::UpArrow},
        {"LeftArrow", Key::LeftArrow},
        {"Backspace", Key::Backspace},
        {"F12", Key::F12},
    };
    for (const auto& [name, key] : known) {
        EXPECT_EQ(KeyFromName(name), key) << name;
        EXPECT_EQ(KeyName(key), name);
    }
    // Lookup folds no case, trims no spaces and knows no short forms: the digit key is "Digit0",
    // not "0", and a shift key needs its side.
    for (const std::string_view unknown : {"", "a", "leftshift", "Shift", "0", " A", "A ", "F13", "Key.A"}) {
        EXPECT_EQ(KeyFromName(unknown), std::nullopt) << "\"" << unknown << "\"";
    }
}

}  // namespace
}  // namespace tw
