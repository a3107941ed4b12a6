// What the men's faces cost: a whole drawn frame of a running 300-man crowd of the shipped men, with
// their face moods working and with them switched off.

#include "app/GameTypes.h"
#include "core/GameEvents.h"
#include "cosmetics/FaceMood.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tw::bench {
namespace {

/// The shipped gameplay scene, its crowd grown to 300 and running.
class ShippedRunningCrowd {
public:
    ShippedRunningCrowd() : engine((RegisterAllTypes(), THRONGWAY_DEFAULT_DATA_DIR)) {
        engine.AddSystem(std::make_unique<Display>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<UISystem>());
        engine.SetFramesDrawn(true);  // faces work only for frames that are drawn
        LoadErrors errors;
        engine.LoadScene("CoreScene_Demo", errors);
        engine.RunFrame(1.0f / 60.0f);
        GameEvents::LevelStartClick();
        crowd = engine.ActiveScene().FindFirst<Level>()->PlayerCrowd();
        crowd->ChangeMenCount(299);
        engine.RunFrame(1.0f / 60.0f);
    }
    ~ShippedRunningCrowd() { GameEvents::Clear(); }

    void SetFaces(bool on) {
        for (FaceMood* mood : engine.ActiveScene().FindAll<FaceMood>()) {
            mood->SetEnabled(on);
        }
    }

    Engine engine;
    Crowd* crowd = nullptr;
};

void RunFrames(benchmark::State& state, bool faces) {
    LogCapture quiet;
    ShippedRunningCrowd running;
    running.SetFaces(faces);
    for (auto _ : state) {
        running.engine.RunFrame(1.0f / 60.0f);
    }
    state.counters["men"] = running.crowd->MenCount();
}

void BM_ShippedCrowdFrameWithFaces(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_ShippedCrowdFrameWithFaces)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ShippedCrowdFrameFacesOff(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_ShippedCrowdFrameFacesOff)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace tw::bench
