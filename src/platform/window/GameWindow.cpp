/*
 * Opens an SDL window with an OpenGL context, turns SDL events into the game's input and presents
 * the drawn frames. Open does the set-up that can fail and gives back either a window or an error
 * text. Each frame, PollInput replays held events, drains the queue through Handle and writes the
 * axes from the summed mouse movement; EndFrame then swaps the buffers. WaitWhilePaused shares
 * HandleWindowEvent with that path, so the pause and close flags change the same way in both, and
 * it keeps other events for the next PollInput.
 */
#include "platform/window/GameWindow.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/window/KeyMap.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace tw {
namespace {

// SDL_GetError gives an empty string when nothing was recorded, which would leave empty brackets
// in the messages built from it.
std::string SdlError() {
    const char* text = SDL_GetError();
    return text != nullptr && *text != '\0' ? text : "unknown error";
}

// Tries a context of the given kind; true when one was made current.
bool MakeContext(SDL_Window* window, bool es, void*& context) {
    // Attributes stay set from one try to the next, so each try sets all three before creating its
    // context: core 3.3 or ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

int PointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Settings& settings, std::string& error) {
    // Without a display server SDL would fall back to drawing off screen, which nobody sees. A page
    // always has its canvas.
#if defined(__EMSCRIPTEN__)
    const bool driverChosen = true;
#else
    // A driver named in the environment counts as a deliberate choice: it skips both the display
    // check and the test for off-screen drivers in the loop.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#endif
    if (!driverChosen && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse stays a mouse; touches come as touches
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A busy display server can refuse a connection for a moment, and SDL then falls back to drawing
    // off screen: a few tries before giving up.
    constexpr int DISPLAY_TRIES = 4;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "no display to open a window on (" + SdlError() + ")";
            return nullptr;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driverChosen || (driver != "offscreen" && driver != "dummy")) {
            break;
        }
        // SDL picks its driver when initialised, so it must be shut down before another try can
        // find a real display. Doing so before the count is tested also leaves nothing initialised
        // on failure. Four tries have three waits of 250 ms between them, 750 ms in all.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (attempt == DISPLAY_TRIES) {
            error = "no display to open a window on";
            return nullptr;
        }
        SDL_Delay(250);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own multisampled target
    // The constructor is private, so make_unique cannot reach it. From here on the object answers
    // for the video subsystem, and each early return below lets the destructor release what has
    // been made so far.
    auto window = std::unique_ptr<GameWindow>(new GameWindow());
    window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window == nullptr) {
        error = "cannot open a window (" + SdlError() + ")";
        return nullptr;
    }
    // A failed try leaves _context null and the next one overwrites it. The dialect is set
    // together with the context that succeeded, so the two agree.
    if (MakeContext(window->_window, false, window->_context)) {
        window->_dialect = GlslDialect::Desktop330;
    } else if (MakeContext(window->_window, true, window->_context)) {
        window->_dialect = GlslDialect::Es300;
    } else {
        error = "the display offers neither OpenGL 3.3 nor OpenGL ES 3.0 (" + SdlError() + ")";
        return nullptr;
    }
    if (settings.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("The display has no vsync: frames are paced by the clock");
    }
    return window;
}

// Releases in reverse order of creation. The null checks serve a window that Open gave up halfway,
// and the last call balances the one initialisation that Open kept.
GameWindow::~GameWindow() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GameWindow::WaitWhilePaused() {
    SDL_Event event;
    while (Paused() && !_closeRequested) {
        // The timeout bounds each sleep to 200 ms, after which the loop tests its conditions
        // again.
        if (SDL_WaitEventTimeout(&event, 200) == 0) {
            continue;
        }
        // Window events are applied at once because they alone can end the pause or ask for
        // closing. The rest wait, as there is no Input here to give them to.
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_QUIT) {
            HandleWindowEvent(event);
        } else {
            _held.push_back(event);
        }
    }
}

void GameWindow::PollInput(Input& input) {
    // Held events are older than those still in the queue, so they go first; otherwise a key's
    // release could be handled before its press.
    for (const SDL_Event& event : _held) {
        Handle(event, input);
    }
    _held.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, input);
    }
    // A still mouse leaves the axes alone, so an input script's own "Mouse X" lines still steer; a
    // movement is written, and taken back to 0 on the first still frame after it.
    const bool moved = _mouseDx != 0.0f || _mouseDy != 0.0f || _wheel != 0.0f;
    // After 5 counts of movement to the right, this frame writes 0.5 to "Mouse X", the next still
    // frame writes 0, and further still frames write nothing.
    if (moved || _mouseWritten) {
        input.SetAxis("Mouse X", _mouseDx);
        input.SetAxis("Mouse Y", _mouseDy);
        input.SetAxis(WHEEL_AXIS, _wheel);
    }
    _mouseWritten = moved;
    _mouseDx = 0.0f;
    _mouseDy = 0.0f;
    _wheel = 0.0f;
    int width = 0;
    int height = 0;
    DrawableSize(width, height);
    // The size is passed on every frame, so a resize needs no event of its own, but only when the
    // engine has a Display.
    if (Engine* engine = Engine::TryCurrent();
        engine != nullptr && engine->FindSystem<Display>() != nullptr) {
        Screen::SetSize(width, height);
    }
}

void GameWindow::EndFrame() {
    SDL_GL_SwapWindow(_window);
}

// Scales window points to drawable pixels: with 540 points across 1080 pixels, x = 100 becomes
// 200. A window size of zero gives a scale of 1 instead of a division by zero.
Vec2 GameWindow::PointerFromWindow(int x, int y) const {
    int points = 0;
    int pointsHigh = 0;
    int pixels = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(_window, &points, &pointsHigh);
    DrawableSize(pixels, pixelsHigh);
    const float sx = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    const float sy = pointsHigh > 0 ? static_cast<float>(pixelsHigh) / static_cast<float>(pointsHigh) : 1.0f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

void GameWindow::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = PointerButton(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
                break;
            }
            const Vec2 at = PointerFromWindow(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.PressPointer(button, at);
            } else {
                input.ReleasePointer(button, at);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.MovePointer(PointerFromWindow(event.motion.x, event.motion.y));
                _mouseDx += static_cast<float>(event.motion.xrel) * 0.1f;
                // SDL's y grows downwards, so it is subtracted to make upward movement positive.
                // Several motions within one frame add up.
                _mouseDy -= static_cast<float>(event.motion.yrel) * 0.1f;
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // Notches, positive away from the player; a touchpad gives fractions of one.
                const float notches =
                    event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
                _wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const std::int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN && !_finger) {
                _finger = finger;
            }
            // Only a finger-down while no finger is tracked claims the pointer. A second finger
            // still down when the first lifts stays ignored until it is lifted and put down again.
            if (!_finger || *_finger != finger) {
                break;  // a second finger: the game has one pointer
            }
            int width = 0;
            int height = 0;
            DrawableSize(width, height);
            // SDL gives touch positions as fractions of the window: 0.5 across 1080 pixels is 540.
            const Vec2 at(event.tfinger.x * static_cast<float>(width),
                          event.tfinger.y * static_cast<float>(height));
            if (event.type == SDL_FINGERDOWN) {
                input.PressPointer(0, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.MovePointer(at);
            } else {
                input.ReleasePointer(0, at);
                _finger.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::optional<Key> key = KeyFromScancode(event.key.keysym.scancode)) {
                input.SetKey(*key, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

// Minimised and hidden are kept as separate flags because either one alone pauses the game:
// showing a window does not clear its minimised state.
void GameWindow::HandleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        _closeRequested = true;
        return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            _hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            _hidden = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            break;
        default:
            break;
    }
}

}  // namespace tw
