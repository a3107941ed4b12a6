// Replaying a long input script: every frame applies the entries that fall due.

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace tw {
namespace {

// 200,000 pointer moves spread over 3,600 frames (a minute at 60 frames a second), half by frame and
// half by time, the whole minute replayed per iteration.
void BM_ScriptedInputMinute(benchmark::State& state) {
    constexpr int EVENTS = 200000;
    constexpr int FRAMES = 3600;
    std::vector<InputScriptEntry> entries;
    for (int i = 0; i < EVENTS; ++i) {
        InputScriptEntry entry;
        entry.kind = InputScriptEntry::Kind::PointerMove;
        entry.position = {static_cast<float>(i % 500), 800.0f};
        if (i % 2 == 0) {
            entry.frame = static_cast<std::uint64_t>(1 + i * FRAMES / EVENTS);
        } else {
            entry.time = static_cast<double>(i) * FRAMES / EVENTS / 60.0;
        }
        entries.push_back(entry);
    }
    const InputScript script(entries);
    for (auto _ : state) {
        ScriptedInputSource source(script);
        Input input;
        for (std::uint64_t frame = 1; frame <= FRAMES; ++frame) {
            source.Apply(frame, static_cast<double>(frame) / 60.0, input);
            input.BeginFrame();
        }
        benchmark::DoNotOptimize(source.Finished());
    }
}
BENCHMARK(BM_ScriptedInputMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
