#pragma once
// The game's one font: a rounded, heavy sans that the setup installs.

namespace tw {

/// DejaVu Sans Bold, from the system's fonts (the setup installs fonts-dejavu-core).
inline constexpr const char* DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace tw
