// One update of a 300 v 300 crowd fight and of a 300-man boss fight, and the pair search against
// the plain rule side by side.

#include "BenchWorld.h"

#include "crowd/ValuesCounter.h"
#include "fight/Boss.h"
#include "fight/FightController.h"
#include "fight/PairSearch.h"
#include "support/ReferencePairSearch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace tw::bench {
namespace {

constexpr int MEN = 300;

/// Two full crowds in a crowd fight, set up again before every timed update.
class CrowdFight {
public:
    CrowdFight() {
        Level& level = world.LoadLevel("levels/duel.json");
        player = level.PlayerCrowd();
        enemy = level.EnemyCrowds()[0];
        player->ChangeMenCount(MEN - 1);
        enemy->ChangeMenCount(MEN - 1);
        controller = world.engine.ActiveScene().CreateObject("Core").AddBehaviour<FightController>();
        controller->Initialize(world.gameData);
        GameEvents::LevelLoad(level);
        enemy->Men()[0]->GetSceneObject().SetPosition({0.0f, 0.0f, 0.5f});
        controller->OnUpdate(0.0f);  // the crowds meet
    }

    /// Crowds `gap` metres apart (0: interleaved) of fresh, healthy men.
    void Reset(float gap) {
        controller->StopAllRoutines();
        player->ClearAllMen();
        enemy->ClearAllMen();
        world.engine.FlushDestroyed();
        player->SpawnMen(MEN, true);
        enemy->SpawnMen(MEN, true);
        for (int i = 0; i < MEN; ++i) {
            const Vec3 slot = ValuesCounter::HexagonPositions()[static_cast<std::size_t>(i)];
            Man& p = *player->Men()[static_cast<std::size_t>(i)];
            Man& e = *enemy->Men()[static_cast<std::size_t>(i)];
            p.GetSceneObject().SetPosition(slot);
            e.GetSceneObject().SetPosition(slot + Vec3(0.3f, 0.0f, gap));
        }
    }

    BenchWorld world;
    Crowd* player = nullptr;
    Crowd* enemy = nullptr;
    FightController* controller = nullptr;
};

void RunCrowdFightUpdate(benchmark::State& state, float gap) {
    LogCapture quiet;  // the fight's lines are kept in memory instead of reaching the terminal
    CrowdFight fight;
    for (auto _ : state) {
        fight.Reset(gap);
        quiet.Clear();
        state.SetIterationTime(TimeOnce([&] { fight.controller->OnUpdate(1.0f / 60.0f); }));
    }
}

void BM_CrowdFightUpdate_Apart(benchmark::State& state) { RunCrowdFightUpdate(state, 40.0f); }
void BM_CrowdFightUpdate_MidFight(benchmark::State& state) { RunCrowdFightUpdate(state, 0.0f); }
BENCHMARK(BM_CrowdFightUpdate_Apart)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_CrowdFightUpdate_MidFight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

/// Times the fight controller's part of every hub tick: handlers subscribed just before and just
/// after it bracket its update.
struct UpdateStopwatch {
    std::chrono::steady_clock::time_point started;
    double total = 0.0;
    int updates = 0;
    void Start(float) { started = std::chrono::steady_clock::now(); }
    void Stop(float) {
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++updates;
    }
};

class Ticker : public Behaviour {
protected:
    void Update() override { GameEvents::GameUpdate(1.0f / 60.0f); }
};

// A whole 300 v 300 fight played frame by frame, men dying as their delayed kills complete: the
// mean time of the controller's update over the frames of the fight.
void BM_CrowdFightUpdate_WholeFight(benchmark::State& state) {
    LogCapture quiet;
    for (auto _ : state) {
        BenchWorld world;
        UpdateStopwatch stopwatch;
        GameEvents::OnGameUpdate.Subscribe(&stopwatch, &UpdateStopwatch::Start);
        auto* controller = world.engine.ActiveScene().CreateObject("Core").AddBehaviour<FightController>();
        controller->Initialize(world.gameData);
        GameEvents::OnGameUpdate.Subscribe(&stopwatch, &UpdateStopwatch::Stop);
        Level& level = world.LoadLevel("levels/duel.json");
        Crowd& player = *level.PlayerCrowd();
        Crowd& enemy = *level.EnemyCrowds()[0];
        player.ChangeMenCount(MEN - 1);
        enemy.ChangeMenCount(MEN - 1);
        GameEvents::LevelLoad(level);
        enemy.Men()[0]->GetSceneObject().SetPosition({0.0f, 0.0f, 0.5f});
        world.engine.ActiveScene().CreateObject("Ticker").AddBehaviour<Ticker>();
        for (int frame = 0; frame < 1200 && (controller->IsReadyToCrowdFight() || frame == 0); ++frame) {
            world.engine.RunFrame(1.0f / 60.0f);
            quiet.Clear();
        }
        state.SetIterationTime(stopwatch.total / std::max(stopwatch.updates, 1));
        state.counters["updates"] = stopwatch.updates;
        state.counters["survivors"] = player.MenCount() + enemy.MenCount();
    }
}
BENCHMARK(BM_CrowdFightUpdate_WholeFight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

struct Positions {
    std::vector<Vec3> players;
    std::vector<Vec3> enemies;
};

Positions Crowds(float gap) {
    Positions positions;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    for (int i = 0; i < MEN; ++i) {
        const Vec3 slot = ValuesCounter::HexagonPositions()[static_cast<std::size_t>(i)];
        positions.players.push_back(slot + Vec3(jitter(random), 0.0f, jitter(random)));
        positions.enemies.push_back(slot + Vec3(0.3f + jitter(random), 0.0f, gap + jitter(random)));
    }
    return positions;
}

void BM_PairSearch_Grid(benchmark::State& state) {
    const Positions positions = Crowds(static_cast<float>(state.range(0)));
    PairSearch search;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.CountPairs(positions.players, positions.enemies, 0.25f));
    }
}

void BM_PairSearch_Reference(benchmark::State& state) {
    const Positions positions = Crowds(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(test::ReferencePairs(positions.players, positions.enemies, 0.25f));
    }
}

// Gap 40: the worst case, crowds still apart and no pair; gap 11: the fronts 0.6 m apart, not yet
// in reach; 0: mid-fight.
BENCHMARK(BM_PairSearch_Grid)->Arg(40)->Arg(11)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairSearch_Reference)->Arg(40)->Arg(11)->Arg(0)->Unit(benchmark::kMicrosecond);

/// The largest gap, in steps of 2 cm, at which the fronts of the two crowds are within reach.
float TouchingGap() {
    for (float gap = 11.0f; gap > 0.0f; gap -= 0.02f) {
        const Positions positions = Crowds(gap);
        if (test::ReferencePairs(positions.players, positions.enemies, 0.25f) > 0) {
            return gap;
        }
    }
    return 0.0f;
}

// The fronts just touching: the first men in reach, the moment a fight starts.
void BM_PairSearch_Touching(benchmark::State& state) {
    const float gap = TouchingGap();
    const Positions positions = Crowds(gap);
    PairSearch search;
    int pairs = 0;
    for (auto _ : state) {
        pairs = search.CountPairs(positions.players, positions.enemies, 0.25f);
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["gap_m"] = gap;
    state.counters["pairs"] = pairs;
}
void BM_PairSearch_Touching_Reference(benchmark::State& state) {
    const Positions positions = Crowds(TouchingGap());
    for (auto _ : state) {
        benchmark::DoNotOptimize(test::ReferencePairs(positions.players, positions.enemies, 0.25f));
    }
}
BENCHMARK(BM_PairSearch_Touching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairSearch_Touching_Reference)->Unit(benchmark::kMicrosecond);

void BM_BossFightUpdate(benchmark::State& state) {
    LogCapture quiet;
    BenchWorld world;
    Level& level = world.LoadLevel("levels/boss.json");  // a boss that strikes for nothing
    Crowd& player = *level.PlayerCrowd();
    player.ChangeMenCount(MEN - 1);
    auto* controller = world.engine.ActiveScene().CreateObject("Core").AddBehaviour<FightController>();
    controller->Initialize(world.gameData);
    GameEvents::LevelLoad(level);
    for (Man* man : player.Men()) {
        man->GetSceneObject().SetPosition({0.0f, 0.0f, 9.5f});
    }
    controller->OnUpdate(0.0f);
    for (Man* man : player.Men()) {
        man->GetSceneObject().SetPosition(controller->FightPosition() + man->TargetLocalPos());
    }
    for (auto _ : state) {
        level.GetBoss()->ApplyDamage(-1000);  // keep it standing
        quiet.Clear();
        state.SetIterationTime(TimeOnce([&] { controller->OnUpdate(1.0f / 60.0f); }));
        if (player.MenCount() < MEN / 2) {
            state.SkipWithError("the boss won before the benchmark ended");
            break;
        }
    }
}
BENCHMARK(BM_BossFightUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace tw::bench
