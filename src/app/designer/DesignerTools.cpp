/*
 * Turns the designers' key presses into overlay and reload state, and rebuilds one debug drawing
 * from that state. BeginFrame reads the keys; a refused reload leaves its wrapped lines behind,
 * and a successful one clears them. EndFrame times the frame, then fills the drawing again from
 * nothing, so a key read in BeginFrame shows at the next EndFrame.
 */
#include "app/designer/DesignerTools.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"

namespace tw {
namespace {

constexpr double SMOOTHING = 0.1;  // the weight of the newest frame in the shown frame time

}  // namespace

DesignerTools::DesignerTools(Engine& engine, bool overlayOn) : _engine(engine), _overlayOn(overlayOn) {}

LevelReloadResult DesignerTools::ReloadLevel() {
    LevelReloadResult result = _reloader.Reload(_engine);
    if (result.reloaded) {
        _problems.clear();
        return result;
    }
    std::vector<std::string> lines{result.levelPath.empty() ? "Reload refused:"
                                                            : "Reload of " + result.levelPath +
                                                                  " refused, the old level plays on:"};
    lines.insert(lines.end(), result.problems.begin(), result.problems.end());
    const FrameStats stats = Stats();
    // Wrapped once, to the picture's width at the moment of the refusal: 1280 pixels leave 1248
    // for the text.
    _problems = DebugOverlay::FitLines(lines, static_cast<float>(stats.width) - 32.0f);
    return result;
}

void DesignerTools::BeginFrame() {
    const Input& input = _engine.GetInput();
    if (input.GetKeyDown(Key::F3)) {
        _overlayOn = !_overlayOn;
    }
    if (input.GetKeyDown(Key::F5)) {
        ReloadLevel();
    }
}

FrameStats DesignerTools::Stats() {
    FrameStats stats;
    stats.frameMilliseconds = _frameMilliseconds;
    if (RenderWorld* world = RenderWorld::Current()) {
        stats.drawCalls = world->LastDrawCalls();
        world->Backend().FramebufferSize(stats.width, stats.height);
    }
    return stats;
}

void DesignerTools::EndFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (_lastFrame) {
        const double ms = std::chrono::duration<double, std::milli>(now - *_lastFrame).count();
        // Zero stands for no measurement yet, so the first one is taken whole. Later ones move the
        // figure a tenth of the way: 16 ms shown and 26 ms measured give 17.
        _frameMilliseconds =
            _frameMilliseconds == 0.0 ? ms : _frameMilliseconds + (ms - _frameMilliseconds) * SMOOTHING;
    }
    _lastFrame = now;
    // Cleared before the early return below, or the last overlay would stay in the drawing after
    // F3 turns it off.
    if (!_draw.Empty()) {
        _draw.Clear();
    }
    if (!_overlayOn && _problems.empty()) {
        return;
    }
    const FrameStats stats = Stats();
    if (_overlayOn) {
        _overlay.Collect(_engine, stats, _draw);
    }
    if (!_problems.empty()) {
        DebugOverlay::Messages(_problems, stats, _draw);
    }
}

}  // namespace tw
