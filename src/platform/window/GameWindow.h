#pragma once
// The game's window: an SDL2 window with an OpenGL context, its input and its presentation.

#include "platform/engine/EngineSystem.h"
#include "platform/gl/ShaderSources.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace tw {

/// A resizable, high-DPI aware window with a GL 3.3 core context (or GL ES 3.00 where only that is
/// offered), vsync on. As an engine server it feeds the frame's input from the window's events and
/// shows each drawn frame.
///
/// The mouse and the first finger on a touch screen are the game's one pointer (a second finger is
/// ignored); positions are in the drawable's pixels, which on a high-DPI screen are more than the
/// window's points; the right mouse button is pointer button 1 and the middle one button 2. "Mouse X"
/// and "Mouse Y" carry the mouse's movement over the frame, and the device axis "Wheel" the wheel's
/// notches over the frame (positive away from the player), which the input bindings turn into the
/// named axis they feed from it ("Mouse ScrollWheel").
class GameWindow final : public EngineSystem {
public:
    static constexpr const char* WHEEL_AXIS = "Wheel";

    struct Settings {
        int width = 540;
        int height = 960;
        std::string title = "Throngway";
        bool vsync = true;
    };

    /// Opens the window, or gives null and says why (no display, no GL context).
    static std::unique_ptr<GameWindow> Open(const Settings& settings, std::string& error);
    ~GameWindow() override;

    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// The shading language of the context that was made.
    GlslDialect Dialect() const { return _dialect; }
    /// The drawable size in pixels.
    void DrawableSize(int& width, int& height) const;

    /// The window was closed (or the system asked the game to quit).
    bool CloseRequested() const { return _closeRequested; }
    /// Minimised or hidden: the game should not run frames.
    bool Paused() const { return _minimised || _hidden; }
    /// Sleeps on the window's events until it is shown again or closed; the input that arrives
    /// meanwhile is kept for the next frame.
    void WaitWhilePaused();

    void PollInput(Input& input) override;
    void EndFrame() override;

private:
    GameWindow() = default;
    void Handle(const SDL_Event& event, Input& input);
    void HandleWindowEvent(const SDL_Event& event);
    Vec2 PointerFromWindow(int x, int y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlslDialect _dialect = GlslDialect::Desktop330;
    bool _closeRequested = false;
    bool _minimised = false;
    bool _hidden = false;
    std::optional<std::int64_t> _finger;  // the touch that is the pointer now
    float _mouseDx = 0.0f;
    float _mouseDy = 0.0f;
    float _wheel = 0.0f;
    bool _mouseWritten = false;  // the last frame gave the mouse axes a movement that must be undone
    std::vector<SDL_Event> _held;  // events that arrived while paused
};

}  // namespace tw
