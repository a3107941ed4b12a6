#pragma once
// The game in a window: drawing, the pointer and keys from the window, screenshots.

#include "app/CommandLine.h"

namespace tw {

/// Plays the game in a window until it is closed, the game quits or a frame or time limit is reached;
/// with a screenshot file, the last frame is saved as a PNG. Returns the process's exit code: 2 with
/// one line on standard error when no window can be opened or the session does not start.
///
/// A run with a frame or time limit steps the game by the fixed frame time (--dt), so that its frames,
/// and a screenshot of its last one, come out the same on every machine; a run without one follows
/// the display's clock.
int RunWindowed(Options options);

}  // namespace tw
