#pragma once
// A game session in a window: the window, the GL renderer and the render world around the engine.

#include "app/CommandLine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tw {

class DesignerTools;
class Engine;
class GameSession;
class GameWindow;
class GlRenderer;
class RenderWorld;

/// Opens the window and starts the session the options ask for. A run with a frame or time limit steps
/// the game by the fixed frame time (--dt), so that its frames come out the same on every machine; a
/// run without one follows the display's clock.
class WindowedGame {
public:
    /// Opens everything, or gives null with `error` set to the one line to print.
    static std::unique_ptr<WindowedGame> Open(Options options, std::string& error);
    ~WindowedGame();

    /// Runs frames until the window closes, the game quits or the options' limit is reached.
    void Run();
    /// One turn of the loop: a frame paced by the display's clock (or of --dt in a run with a limit),
    /// or, while the window is minimised or hidden, a sleep until it is shown again or closed.
    void Step();
    /// One frame of `seconds` of game time.
    void Frame(double seconds);
    /// The options' frame or time limit is reached.
    bool LimitReached() const;
    /// The window was closed or the game asked to quit.
    bool Finished() const;
    /// The run's one-line summary, as a headless run ends with it.
    void LogSummary() const;

    Engine& GetEngine();
    GameWindow& Window() { return *_window; }
    GlRenderer& Renderer() { return *_renderer; }
    RenderWorld& World() { return *_world; }
    /// F3's overlay and F5's reload.
    DesignerTools& Designer() { return *_designer; }
    const Options& GetOptions() const { return _options; }

private:
    WindowedGame() = default;

    Options _options;
    std::unique_ptr<GameSession> _session;
    GameWindow* _window = nullptr;
    GlRenderer* _renderer = nullptr;
    RenderWorld* _world = nullptr;
    DesignerTools* _designer = nullptr;
    bool _clockStarted = false;
    std::uint64_t _last = 0;  // the performance counter as the last frame ended
    double _frameSeconds = 0.0;
};

}  // namespace tw
