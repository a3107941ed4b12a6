// The world matrices of shipped men rebuilt: every man of a crowd moves, then every part of every man
// is read in turn, as the render world reads them in a frame in which hundreds of men appear (or, in
// any drawn frame, after the bones were posed).
#include "app/GameTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace tw {
namespace {

/// A crowd of copies of a shipped man's parts: names and local poses only, no behaviours, so that
/// nothing but the scene's transforms is timed.
class PosedCrowd {
public:
    explicit PosedCrowd(int men) : _engine((RegisterAllTypes(), std::string(THRONGWAY_DEFAULT_DATA_DIR))) {
        LoadErrors errors;
        const SceneObject* man = _engine.Assets().LoadTemplate("templates/men/player_blue.json", errors);
        SceneObject& crowd = _engine.ActiveScene().CreateObject("crowd");
        for (int i = 0; i < men; ++i) {
            SceneObject& copy = CopyParts(*man, &crowd);
            copy.SetLocalPosition(Vec3(float(i % 20) * 0.4f, 0.0f, float(i / 20) * 0.4f));
            _men.push_back(&copy);
        }
    }

    /// Moves every man a little and reads the world matrix of every part; the seconds of the reads.
    double MoveAndReadAll(float step) {
        for (SceneObject* man : _men) {
            man->SetLocalPosition(man->LocalPosition() + Vec3(0.0f, 0.0f, step));
        }
        const auto start = std::chrono::steady_clock::now();
        for (const SceneObject* part : _parts) {
            benchmark::DoNotOptimize(&part->LocalToWorld());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::size_t PartCount() const { return _parts.size(); }

private:
    SceneObject& CopyParts(const SceneObject& original, SceneObject* parent) {
        SceneObject& copy = _engine.ActiveScene().CreateObject(original.Name(), parent);
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());
        _parts.push_back(&copy);
        for (std::size_t i = 0; i < original.ChildCount(); ++i) {
            CopyParts(*original.Child(i), &copy);
        }
        return copy;
    }

    Engine _engine;
    std::vector<SceneObject*> _men;
    std::vector<const SceneObject*> _parts;
};

void BM_ShippedMenWorldMatrices(benchmark::State& state) {
    LogCapture quiet;
    PosedCrowd crowd(static_cast<int>(state.range(0)));
    float step = 0.01f;
    for (auto _ : state) {
        state.SetIterationTime(crowd.MoveAndReadAll(step));
        step = -step;
    }
    state.counters["parts"] = static_cast<double>(crowd.PartCount());
}
BENCHMARK(BM_ShippedMenWorldMatrices)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}  // namespace
}  // namespace tw
