// The designers' overlay on a shipped level: collecting it from the level, and turning it into the
// debug pass's triangles, as every frame does while F3 has it on.
#include "app/GameTypes.h"
#include "app/designer/DebugOverlay.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "level/Level.h"
#include "platform/assets/Instantiate.h"
#include "platform/debug/DebugDraw.h"
#include "platform/debug/DebugDrawMesh.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace tw {
namespace {

/// Level 6 of the shipped game (gates, a trap, an enemy crowd), loaded and announced.
struct ShippedLevel {
    // The comma operator runs RegisterAllTypes() before the engine is constructed, so the game's
    // types are registered before any asset that names them is loaded.
    ShippedLevel() : engine((RegisterAllTypes(), std::string(THRONGWAY_DEFAULT_DATA_DIR))) {
        LoadErrors errors;
        data = engine.Assets().Load<GameData>("game_data.json", errors);
        // The list counts from zero, so index 5 is level 6, the number Initialize gets below;
        // change the two together.
        level = Instantiate(data->LevelPrefabs()[5]);
        level->GetSceneObject().SetActive(true);
        level->Initialize(6, *data);
        GameEvents::LevelLoad(*level);
    }
    // This body runs before the members are destroyed, so the hub's handlers are dropped while the
    // engine, its level and the overlay still exist.
    ~ShippedLevel() { GameEvents::Clear(); }

    Engine engine;
    std::shared_ptr<const GameData> data;
    DebugOverlay overlay;
    Level* level = nullptr;
};

// A portrait view from 9 m up and 7 m behind the origin, looking down the road; its aspect, 540 /
// 960 = 0.5625, must match the size given to BuildDebugTriangles.
Mat4 Camera() {
    return glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 300.0f) *
           glm::lookAt(Vec3(0.0f, 9.0f, -7.0f), Vec3(0.0f, 0.0f, 8.0f), Vec3(0.0f, 1.0f, 0.0f));
}

void BM_OverlayCollect(benchmark::State& state) {
    // Declared before the level, so it captures the log lines of loading too and outlives the
    // engine.
    LogCapture quiet;
    ShippedLevel run;
    DebugDraw draw;
    for (auto _ : state) {
        // Without this the lines of every iteration would pile up, and the counters below would no
        // longer describe a single frame.
        draw.Clear();
        run.overlay.DrawLevel(*run.level, draw);
        benchmark::DoNotOptimize(draw.Lines().data());
    }
    state.counters["lines"] = static_cast<double>(draw.Lines().size());
    state.counters["texts"] = static_cast<double>(draw.Texts().size());
}
BENCHMARK(BM_OverlayCollect)->Unit(benchmark::kMicrosecond);

void BM_OverlayTriangles(benchmark::State& state) {
    LogCapture quiet;
    ShippedLevel run;
    DebugDraw draw;
    // Collected once, outside the loop, so that only the triangle building is timed.
    run.overlay.DrawLevel(*run.level, draw);
    draw.ScreenText(Vec2(10.0f),
                    "frame 16.7 ms (60 fps)\ndraw calls 14 (+1 overlay)\nF3 overlay  F5 reload level",
                    Rgba{1.0f, 1.0f, 1.0f, 1.0f}, 15.0f);
    std::vector<DebugVertex> vertices;
    const Mat4 camera = Camera();
    for (auto _ : state) {
        BuildDebugTriangles(draw, camera, 540, 960, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_OverlayTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
