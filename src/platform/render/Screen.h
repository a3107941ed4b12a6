#pragma once
// The size of the screen the game is drawn on.

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"

namespace tw {

/// The drawing area of the window (or of the headless run), in pixels; portrait 540 × 960 until the
/// window reports another size. One engine owns one; game code reads it through Screen.
class Display final : public EngineSystem {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// A size below one pixel is taken as one pixel, so layouts never divide by zero.
    void SetSize(int width, int height);

private:
    int _width = DEFAULT_WIDTH;
    int _height = DEFAULT_HEIGHT;
};

/// Reads and sets the current engine's display, for game code. Without a display (an engine that
/// was given none) the reads give the default size and setting one is logged as an error.
namespace Screen {
int Width();
int Height();
/// Width and height, as the layout and the camera take them.
Vec2 Size();
void SetSize(int width, int height);
}  // namespace Screen

}  // namespace tw
