// One game update of a running 300-man player crowd, one whole frame of it, and a 300-man gate spawn.

#include "BenchWorld.h"

#include "core/GameCore.h"

#include <benchmark/benchmark.h>

namespace tw::bench {
namespace {

/// The gameplay scene of the test data, its crowd grown to 300 and running.
class RunningCrowd {
public:
    RunningCrowd() {
        LoadErrors errors;
        world.engine.LoadScene("Game", errors);
        world.engine.RunFrame(1.0f / 60.0f);  // the game core starts and loads the first level
        GameEvents::LevelStartClick();
        Level* level = world.engine.ActiveScene().FindFirst<Level>();
        crowd = level->PlayerCrowd();
        crowd->ChangeMenCount(299);
    }

    BenchWorld world;
    Crowd* crowd = nullptr;
};

void BM_RunningCrowdGameUpdate(benchmark::State& state) {
    LogCapture quiet;
    RunningCrowd running;
    for (auto _ : state) {
        GameEvents::GameUpdate(1.0f / 60.0f);
    }
    state.counters["men"] = running.crowd->MenCount();
}
BENCHMARK(BM_RunningCrowdGameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_RunningCrowdWholeFrame(benchmark::State& state) {
    LogCapture quiet;
    RunningCrowd running;
    for (auto _ : state) {
        running.world.engine.RunFrame(1.0f / 60.0f);
    }
    state.counters["men"] = running.crowd->MenCount();
}
BENCHMARK(BM_RunningCrowdWholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_GateSpawnOf300(benchmark::State& state) {
    LogCapture quiet;
    BenchWorld world;
    Level& level = world.LoadLevel("levels/gates.json");
    Crowd& crowd = *level.PlayerCrowd();
    for (auto _ : state) {
        crowd.ClearAllMen();
        world.engine.FlushDestroyed();
        crowd.SpawnMen(1, true);
        state.SetIterationTime(TimeOnce([&] { crowd.ChangeMenCount(299); }));
    }
    state.counters["men"] = crowd.MenCount();
}
BENCHMARK(BM_GateSpawnOf300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw::bench
