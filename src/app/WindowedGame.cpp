#include "app/WindowedGame.h"

#include "app/GameSession.h"
#include "app/designer/DesignerTools.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Application.h"
#include "platform/text/DefaultFont.h"
#include "platform/time/Time.h"
#include "platform/ui/UiDrawList.h"
#include "platform/window/GameWindow.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>

namespace tw {
namespace {

constexpr double LONGEST_FRAME = 0.1;        // a stall longer than this is not played as game time
constexpr double TARGET_FRAME = 1.0 / 60.0;  // the pace when vsync does not hold frames back

}  // namespace

std::unique_ptr<WindowedGame> WindowedGame::Open(Options options, std::string& error) {
    std::unique_ptr<GameWindow> window = GameWindow::Open(GameWindow::Settings{}, error);
    if (!window) {
        error = "throngway: " + error + "; run it with --headless to play without a window";
        return nullptr;
    }
    GameWindow* windowView = window.get();
    auto renderer = std::make_unique<GlRenderer>(
        window->Dialect(), [windowView](int& w, int& h) { windowView->DrawableSize(w, h); });
    if (!renderer->Ok()) {
        error = "throngway: " + renderer->Error();
        return nullptr;
    }
    auto game = std::unique_ptr<WindowedGame>(new WindowedGame());
    game->_options = options;
    game->_window = windowView;
    game->_renderer = renderer.get();
    auto world = std::make_unique<RenderWorld>(std::move(renderer), MakeUiPainter(DEFAULT_FONT_FILE));
    game->_world = world.get();
    game->_session = std::make_unique<GameSession>(options, [&](Engine& engine) {
        // The designers' overlay is filled first; the render world ends the frame by drawing it
        // all; the window then shows it.
        engine.SetFramesDrawn(true);  // what is drawn shows its bones where the clips put them
        auto tools = std::make_unique<DesignerTools>(engine, options.debugDraw);
        game->_designer = tools.get();
        game->_renderer->SetDebugDraw(&tools->Drawing());
        engine.AddSystem(std::move(tools));
        engine.AddSystem(std::move(world));
        engine.AddSystem(std::move(window));
    });
    if (!game->_session->Error().empty()) {
        error = game->_session->Error();
        return nullptr;
    }
    return game;
}

WindowedGame::~WindowedGame() = default;

void WindowedGame::LogSummary() const {
    _session->LogSummary();
}

Engine& WindowedGame::GetEngine() {
    return _session->GetEngine();
}

bool WindowedGame::LimitReached() const {
    const Clock& clock = _session->GetEngine().GetClock();
    if (_options.frames && clock.FrameCount() >= *_options.frames) {
        return true;
    }
    return _options.seconds && clock.GameTime() + 1e-9 >= *_options.seconds;
}

bool WindowedGame::Finished() const {
    return _window->CloseRequested() || _session->GetEngine().App().QuitRequested();
}

void WindowedGame::Frame(double seconds) {
    _session->GetEngine().RunFrame(static_cast<float>(seconds));
}

void WindowedGame::Run() {
    while (!LimitReached() && !Finished()) {
        Step();
    }
}

void WindowedGame::Step() {
    const bool fixedStep = _options.frames.has_value() || _options.seconds.has_value();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    if (!_clockStarted) {
        _last = SDL_GetPerformanceCounter();
        _frameSeconds = _options.dt;
        _clockStarted = true;
    }
    if (_window->Paused()) {
        // A minimised or hidden game sleeps on the window's events, and the time it slept is not
        // played when it comes back. Its sound holds meanwhile and goes on where it was.
        AudioSystem* audio = AudioSystem::Current();
        if (audio != nullptr) {
            audio->Output().SetSuspended(true);
        }
        _window->WaitWhilePaused();
        if (audio != nullptr) {
            audio->Output().SetSuspended(false);
        }
        _last = SDL_GetPerformanceCounter();
        _frameSeconds = _options.dt;
        return;
    }
    Frame(fixedStep ? _options.dt : _frameSeconds);
    std::uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - _last) * tick;
    if (!fixedStep && elapsed < TARGET_FRAME * 0.9) {
        SDL_Delay(static_cast<Uint32>((TARGET_FRAME - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - _last) * tick;
    }
    _last = now;
    _frameSeconds = std::min(elapsed, LONGEST_FRAME);
}

}  // namespace tw
