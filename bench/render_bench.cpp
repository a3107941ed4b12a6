// Frames of the shipped game as the window draws them, without the GPU: simulation, animation and the
// render world's batching, for a 300 v 300 crowd fight with its kill effects beside an empty road.
#include "app/GameTypes.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "fight/FightController.h"
#include "level/Level.h"
#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "presentation/FxSpawner.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace tw {
namespace {

constexpr float DT = 1.0f / 60.0f;

class Ticker : public Behaviour {
protected:
    void Update() override { GameEvents::GameUpdate(DT); }
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The shipped data with the render world on a backend that draws nothing.
struct RenderBenchWorld {
    RenderBenchWorld() : engine((RegisterAllTypes(), std::string(THRONGWAY_DEFAULT_DATA_DIR))) {
        engine.AddSystem(std::make_unique<Display>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        auto render = std::make_unique<RenderWorld>(std::make_unique<NullRenderBackend>(), nullptr);
        world = render.get();
        engine.AddSystem(std::move(render));
        LoadErrors errors;
        gameData =
            AssetRef<GameData>(engine.Assets().Load<GameData>("game_data.json", errors), "game_data.json");
        LoadErrors sceneErrors;
        engine.LoadScene("CoreScene_Demo", sceneErrors);  // the camera, the sun and the ground
        if (SceneObject* core = engine.ActiveScene().FindRoot("GameCore")) {
            engine.ActiveScene().Destroy(*core);  // the benchmark drives the level itself
            engine.FlushDestroyed();
        }
    }
    ~RenderBenchWorld() { GameEvents::Clear(); }

    Level& LoadLevel(const std::string& path) {
        LoadErrors errors;
        SceneObject* prototype = engine.Assets().LoadTemplate(path, errors);
        Level* level = Instantiate(TemplateRef<Level>(prototype, path));
        level->Initialize(1, *gameData);
        return *level;
    }

    Engine engine;
    RenderWorld* world = nullptr;
    AssetRef<GameData> gameData;
};

// Runs frames and reports the mean CPU time of one, with the draw calls of the last one.
template <class Setup>
void MeasureFrames(benchmark::State& state, const Setup& setup) {
    LogCapture quiet;
    for (auto _ : state) {
        RenderBenchWorld bench;
        const int men = setup(bench);
        for (int i = 0; i < 10; ++i) {
            bench.engine.RunFrame(DT);  // warm up: pools filled, meshes made
        }
        quiet.Clear();
        constexpr int FRAMES = 240;
        double seconds = 0.0;
        double buildSeconds = 0.0;
        int maxDraws = 0;
        for (int i = 0; i < FRAMES; ++i) {
            const auto start = std::chrono::steady_clock::now();
            bench.engine.RunFrame(DT);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            maxDraws = std::max(maxDraws, bench.world->LastDrawCalls());
            // The batching alone, again on the same poses (world matrices are cached by now).
            const auto build = std::chrono::steady_clock::now();
            bench.world->BuildFrame();
            buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - build).count();
            quiet.Clear();
        }
        state.counters["batchMs"] = buildSeconds / FRAMES * 1000.0;
        state.SetIterationTime(seconds / FRAMES);
        state.counters["draws"] = maxDraws;
        state.counters["men"] = men;
        std::size_t instances = 0;
        for (const DrawBin* bin : bench.world->LastFrame().bins) {
            instances += bin->instances.size();
        }
        state.counters["instances"] = static_cast<double>(instances);
        state.counters["peakMB"] = PeakResidentMegabytes();
    }
}

// The first level's road with nobody on it.
void BM_Frame_EmptyRoad(benchmark::State& state) {
    MeasureFrames(state, [](RenderBenchWorld& bench) {
        Level& level = bench.LoadLevel("levels/level_01.json");
        for (Crowd* crowd : level.EnemyCrowds()) {
            crowd->GetSceneObject().SetActive(false);
        }
        level.PlayerCrowd()->GetSceneObject().SetActive(false);
        return 0;
    });
}
BENCHMARK(BM_Frame_EmptyRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// `men` player men fight as many enemy men on the same road, each death throwing its blood effect.
void BM_Frame_CrowdFight(benchmark::State& state) {
    const int men = static_cast<int>(state.range(0));
    MeasureFrames(state, [men](RenderBenchWorld& bench) {
        Scene& scene = bench.engine.ActiveScene();
        auto* controller = scene.CreateObject("Core").AddBehaviour<FightController>();
        controller->Initialize(bench.gameData);
        const GameData& data = *bench.gameData;
        scene.CreateObject("Fx").AddBehaviour<FxSpawner>()->Initialize(bench.gameData, data.FxLifeDuration(),
                                                                       data.KillFxColorRandomizer());
        Level& level = bench.LoadLevel("levels/level_01.json");
        Crowd& player = *level.PlayerCrowd();
        std::vector<Crowd*> enemies = level.EnemyCrowds();
        for (std::size_t i = 1; i < enemies.size(); ++i) {
            enemies[i]->GetSceneObject().SetActive(false);
        }
        Crowd& enemy = *enemies.front();
        player.ChangeMenCount(men - player.MenCount());
        enemy.ChangeMenCount(men - enemy.MenCount());
        enemy.GetSceneObject().SetPosition(player.GetSceneObject().Position() + Vec3(0.0f, 0.0f, 7.0f));
        GameEvents::LevelLoad(level);
        scene.CreateObject("Ticker").AddBehaviour<Ticker>();
        return men * 2;
    });
}
BENCHMARK(BM_Frame_CrowdFight)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tw
