#include "app/WindowedRun.h"

#include "app/WindowedGame.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/services/Application.h"

#include <cstdio>

namespace tw {
namespace {

int Fail(const std::string& line) {
    Log::Flush();
    std::fputs((line + "\n").c_str(), stderr);
    return 2;
}

}  // namespace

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

}  // namespace tw
