#include "platform/time/Time.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace tw {

int Clock::BeginFrame(float lastFrameSeconds) {
    ++_frameCount;
    _unscaledDeltaTime = std::max(lastFrameSeconds, 0.0f);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _gameTime += _deltaTime;
    _fixedAccumulator += _deltaTime;
    int steps = 0;
    // A small tolerance keeps a frame of exactly one step from rounding down to none.
    const double step = _fixedDeltaTime;
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        ++steps;
    }
    // A very long frame catches up at most this many steps, as a phone would drop them.
    constexpr int MAX_STEPS_PER_FRAME = 50;
    if (steps > MAX_STEPS_PER_FRAME) {
        steps = MAX_STEPS_PER_FRAME;
        _fixedAccumulator = 0.0;
    }
    if (_fixedAccumulator < 0.0) {
        _fixedAccumulator = 0.0;
    }
    return steps;
}

void Clock::BeginFixedStep() {
    ++_fixedStepCount;
    _inFixedStep = true;
}

namespace Time {
float TimeScale() { return Engine::Current().GetClock().TimeScale(); }
void SetTimeScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }
}  // namespace Time

}  // namespace tw
