// Whole frames in the real window, GPU work included: run it on a display, or on a virtual one with
// tests/window/run_under_xvfb.sh build/window_bench (Mesa's software renderer there).
#include "app/WindowedGame.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIButton.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace tw {
namespace {

constexpr float DT = 1.0f / 60.0f;

// The first level, started, with `men` on each side of its first crowd fight (0: nobody at all).
void BM_WindowFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run it under tests/window/run_under_xvfb.sh");
        return;
    }
    const int men = static_cast<int>(state.range(0));
    LogCapture quiet;
    Options options;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.prefs = ":memory:";
    options.scene = "CoreScene_Demo";  // without one the game starts on the splash
    std::string error;
    auto game = WindowedGame::Open(options, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = game->GetEngine();
    game->Frame(DT);
    LevelLoader* loader = engine.ActiveScene().FindFirst<LevelLoader>();
    Level* level = loader != nullptr ? loader->CurrentLevel() : nullptr;
    if (level == nullptr) {
        state.SkipWithError("the road scene has no level playing");
        return;
    }
    Crowd& player = *level->PlayerCrowd();
    std::vector<Crowd*> enemies = level->EnemyCrowds();
    for (Crowd* enemy : enemies) {
        enemy->GetSceneObject().SetActive(men > 0 && enemy == enemies.front());
    }
    player.GetSceneObject().SetActive(men > 0);
    if (men > 0) {
        player.ChangeMenCount(men - player.MenCount());
        enemies.front()->ChangeMenCount(men - enemies.front()->MenCount());
        enemies.front()->GetSceneObject().SetPosition(player.GetSceneObject().Position() + Vec3(0.0f, 0.0f, 9.0f));
    }
    for (int i = 0; i < 5; ++i) {
        game->Frame(DT);
    }
    quiet.Clear();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game->Frame(DT);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        quiet.Clear();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = game->World().LastDrawCalls();
    game.reset();
    GameEvents::Clear();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
}  // namespace tw
