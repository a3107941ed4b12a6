// The game core's two shared pieces: the formation lists' one computation, and a raise of the hub's tick.

#include "core/GameEvents.h"
#include "crowd/ValuesCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace tw {
namespace {

// Both lists are computed on their first read and kept: only the first iteration of a process measures it,
// so it runs once (run the binary again for another sample).
void BM_FormationFirstRead(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ValuesCounter::HexagonPositions().data());
        benchmark::DoNotOptimize(ValuesCounter::BossFightPositions().data());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_FormationFirstRead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

// Later reads, for comparison: a reference to the kept list.
void BM_FormationLaterRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValuesCounter::HexagonPositions().data());
    }
}
BENCHMARK(BM_FormationLaterRead);

struct Listener {
    void OnUpdate(float dt) { total += dt; }
    float total = 0.0f;
};

// One raise of the per-frame tick to `range(0)` handlers (the shipped game has about ten on it).
void BM_HubRaise(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (Listener& listener : listeners) {
        GameEvents::OnGameUpdate.Subscribe(&listener, &Listener::OnUpdate);
    }
    for (auto _ : state) {
        GameEvents::GameUpdate(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(listeners.front().total);
    GameEvents::Clear();
}
BENCHMARK(BM_HubRaise)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
}  // namespace tw
