// The screen UI and the world texts of the shipped gameplay scene, painted as the renderer asks for
// them every frame: with the level-start message up, with only the gem counter, and the gate numbers
// and count bubbles of a level.

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"
#include "platform/text/DefaultFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiDrawList.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tw::bench {
namespace {

/// The shipped game, its first level loaded and the level-start message risen.
class GameplayScreen {
public:
    GameplayScreen() {
        Options options;
        options.headless = true;
        options.scene = "CoreScene_Demo";
        options.prefs = ":memory:";
        options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
        session = std::make_unique<GameSession>(options);
        session->GetEngine().Store().SetInt("TutorialIsShown", 1);
        for (int frame = 0; frame < 60; ++frame) {
            session->GetEngine().RunFrame(1.0f / 60.0f);
        }
        painter = MakeUiPainter(DEFAULT_FONT_FILE);
    }

    void Start() {
        session->GetEngine().ActiveScene().FindFirst<UIMessageController>()->Message()->Button()->Click();
        session->GetEngine().RunFrame(1.0f / 60.0f);
    }

    std::unique_ptr<GameSession> session;
    std::unique_ptr<UiPainter> painter;
};

void PaintScreenEveryFrame(benchmark::State& state, GameplayScreen& screen) {
    UiDrawList list;
    screen.painter->PaintScreen(list, 540, 960);  // the glyphs are rasterised on the first frame
    for (auto _ : state) {
        list.Clear();
        screen.painter->PaintScreen(list, 540, 960);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
    state.counters["atlas_px"] = screen.painter->Atlas().width;
}

void BM_PaintScreenWithTheMessageUp(benchmark::State& state) {
    LogCapture quiet;
    GameplayScreen screen;
    PaintScreenEveryFrame(state, screen);
}
BENCHMARK(BM_PaintScreenWithTheMessageUp)->Unit(benchmark::kMicrosecond);

// A new painter's first frame: the font opened and every glyph of the message rasterised.
void BM_FirstPaintWithTheMessageUp(benchmark::State& state) {
    LogCapture quiet;
    GameplayScreen screen;
    UiDrawList list;
    for (auto _ : state) {
        std::unique_ptr<UiPainter> fresh = MakeUiPainter(DEFAULT_FONT_FILE);
        list.Clear();
        fresh->PaintScreen(list, 540, 960);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_FirstPaintWithTheMessageUp)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PaintScreenWhileRunning(benchmark::State& state) {
    LogCapture quiet;
    GameplayScreen screen;
    screen.Start();
    PaintScreenEveryFrame(state, screen);
}
BENCHMARK(BM_PaintScreenWhileRunning)->Unit(benchmark::kMicrosecond);

void BM_PaintTheLevelsWorldTexts(benchmark::State& state) {
    LogCapture quiet;
    GameplayScreen screen;
    screen.Start();
    const std::vector<TextLabel3D*> labels = screen.session->GetEngine().ActiveScene().FindAll<TextLabel3D>();
    UiDrawList list;
    for (auto _ : state) {
        list.Clear();
        for (const TextLabel3D* label : labels) {
            screen.painter->PaintWorldText(list, *label);
        }
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["labels"] = static_cast<double>(labels.size());
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
}
BENCHMARK(BM_PaintTheLevelsWorldTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw::bench
