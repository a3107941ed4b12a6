/*
 * Each call looks up the current engine's display afresh, so no pointer is kept that could outlive
 * its engine. A missing engine and a missing display both come out of the lookup as null, and
 * callers test for that one case.
 */
#include "platform/render/Screen.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace tw {
namespace {

Display* CurrentDisplay() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<Display>() : nullptr;
}

}  // namespace

void Display::SetSize(int width, int height) {
    // Each side is clamped on its own: 0 × 720 becomes 1 × 720.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

namespace Screen {

int Width() {
    const Display* display = CurrentDisplay();
    return display != nullptr ? display->Width() : Display::DEFAULT_WIDTH;
}

int Height() {
    const Display* display = CurrentDisplay();
    return display != nullptr ? display->Height() : Display::DEFAULT_HEIGHT;
}

Vec2 Size() {
    return Vec2(static_cast<float>(Width()), static_cast<float>(Height()));
}

void SetSize(int width, int height) {
    if (Display* display = CurrentDisplay()) {
        display->SetSize(width, height);
        return;
    }
    Log::Error("Screen::SetSize: the engine has no display to resize");
}

}  // namespace Screen
}  // namespace tw
