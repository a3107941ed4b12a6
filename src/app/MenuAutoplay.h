#pragma once
// The autoplay bot's way through the main menu.

#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <limits>
#include <string>

namespace tw {

class Input;
class Main_start;

/// Taps through the main menu as a person would, reading each panel before tapping: from the main
/// panel it opens the level grid, and there it chooses the highest unlocked level. Everywhere else
/// (the splash, the loading panel, the game) it leaves the input alone.
class MenuAutoplay {
public:
    /// Whether the main menu is the scene now, so the bot's road play has nothing to do.
    bool Drive(Input& input);

private:
    /// The menu of the active scene while its object is active, or null.
    const Main_start* ShownMenu();
    void TapAfterReading(Input& input, const std::string& button, const std::string& what);
    static std::string HighestUnlockedLevel(const Main_start& menu);

    std::string _seen;  // the button the bot is reading up to, once seen
    double _seenAt = 0.0;
    std::uint64_t _searchedScene = std::numeric_limits<std::uint64_t>::max();  // none yet
    Ref<Main_start> _menuOfScene;  // found in that scene; null when it had none
};

}  // namespace tw
