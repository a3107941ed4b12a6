/*
 * Runs a windowed game from opening to exit code, in one of two ways chosen at compile time. On
 * the desktop RunWindowed blocks in the game's own loop, then logs the summary and saves the
 * screenshot. In the browser it registers BrowserFrame and returns at once; that callback plays
 * the frames and does the closing work itself when the run ends.
 */
#include "app/WindowedRun.h"

#include "app/WindowedGame.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/services/Application.h"

#include <algorithm>
#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace tw {
namespace {

// The log is flushed first, so that its pending lines are out before the error line.
int Fail(const std::string& line) {
    Log::Flush();
    std::fputs((line + "\n").c_str(), stderr);
    return 2;
}

}  // namespace

#if defined(__EMSCRIPTEN__)

extern "C" void throngway_keep_audio_helpers();  // web/library.js

namespace {

constexpr double LONGEST_FRAME = 0.1;  // a stall longer than this (a tab coming back) is not game time

// One frame per animation frame of the browser, which stops calling it while the tab is hidden.
void BrowserFrame(void* argument) {
    auto& game = *static_cast<WindowedGame*>(argument);
    // Set on the first call, so the first frame has next to no elapsed time, however long the
    // opening took.
    static double last = emscripten_get_now();
    const double now = emscripten_get_now();
    const bool fixedStep = game.GetOptions().frames.has_value() || game.GetOptions().seconds.has_value();
    // Milliseconds to seconds, then capped: 16 ms gives 0.016, and five seconds away gives 0.1.
    const double elapsed = std::min((now - last) / 1000.0, LONGEST_FRAME);
    last = now;
    // Tested before a frame is played, so the screenshot shows the last frame within the limit.
    // Cancelling stops further calls, while the rest of this one still runs.
    if (game.LimitReached() || game.Finished()) {
        emscripten_cancel_main_loop();
        const std::string& screenshot = game.GetOptions().screenshot;
        std::string error;
        if (!screenshot.empty() && game.Renderer().SaveScreenshot(screenshot, error)) {
            EM_ASM({ if (typeof throngwayScreenshotSaved === "function") throngwayScreenshotSaved(UTF8ToString($0)); },
                   screenshot.c_str());
        } else if (!screenshot.empty()) {
            Log::Error("throngway: cannot save the screenshot: " + error);
        }
        game.LogSummary();
        Log::Info("The run is over");
        Log::Flush();
        return;
    }
    game.Frame(fixedStep ? game.GetOptions().dt : elapsed);
    Log::Flush();
}

}  // namespace

int RunWindowed(Options options) {
    std::string error;
    throngway_keep_audio_helpers();
    static std::unique_ptr<WindowedGame> game;  // lives as long as the page
    game = WindowedGame::Open(std::move(options), error);
    if (!game) {
        return Fail(error);
    }
    // A rate of 0 follows the browser's animation frames, and false makes this call return, which
    // is why the game must outlive the function.
    emscripten_set_main_loop_arg(BrowserFrame, game.get(), 0, false);
    return 0;
}

#else

int RunWindowed(Options options) {
    std::string error;
    std::unique_ptr<WindowedGame> game = WindowedGame::Open(std::move(options), error);
    if (!game) {
        return Fail(error);
    }
    game->Run();
    if (game->GetEngine().App().QuitRequested()) {
        Log::Info("The game quits");
    }
    game->LogSummary();
    // Read from the game, since the local options were moved from above.
    const std::string& screenshot = game->GetOptions().screenshot;
    if (!screenshot.empty()) {
        if (!game->Renderer().SaveScreenshot(screenshot, error)) {
            return Fail("throngway: cannot save the screenshot: " + error);
        }
        Log::Info("Saved the screenshot " + screenshot);
    }
    Log::Flush();
    return 0;
}

#endif

}  // namespace tw
