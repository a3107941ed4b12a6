#pragma once
// The level designers' keys in the window: F3 shows the debug overlay, F5 reloads the level.

#include "app/designer/DebugOverlay.h"
#include "app/designer/LevelReloader.h"
#include "platform/debug/DebugDraw.h"
#include "platform/engine/EngineSystem.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Engine;

/// A server of a windowed run: reads F3 and F5, fills the debug drawing at the end of every frame
/// while the overlay is on or a refused reload's problems are shown, and leaves it empty otherwise,
/// so that an overlay that is off costs the frame nothing.
class DesignerTools final : public EngineSystem {
public:
    DesignerTools(Engine& engine, bool overlayOn);

    /// What the renderer draws over the picture.
    const DebugDraw& Drawing() const { return _draw; }
    bool OverlayOn() const { return _overlayOn; }
    void SetOverlayOn(bool on) { _overlayOn = on; }
    /// What F5 does: reloads the playing level; a refused reload's lines stay on screen until the
    /// next reload that succeeds.
    LevelReloadResult ReloadLevel();
    /// The panel's lines: what was refused, then the check's lines, wrapped to the window.
    /// The panel's lines: what was refused, then the check's lines, wrapped to the window.
    const std::vector<std::string>& ShownProblems() const { return _problems; }

    void BeginFrame() override;
    void EndFrame() override;

private:
    FrameStats Stats();

    Engine& _engine;
    DebugDraw _draw;
    DebugOverlay _overlay;
    LevelReloader _reloader;
    bool _overlayOn = false;
    std::vector<std::string> _problems;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
    double _frameMilliseconds = 0.0;
};

}  // namespace tw
