#pragma once
// Game time: the frame time, the fixed physics step and the time scale.

#include <cassert>
#include <cstdint>

namespace tw {

/// The clock of one engine. Frame time = last frame's duration × time scale; fixed steps are of
/// game time too, so a time scale of 0 stops physics, routines that wait seconds and the game.
class Clock {
public:
    static constexpr float DEFAULT_FIXED_DELTA_TIME = 0.02f;

    /// The clock of the current engine, which the engine keeps here: game code asks for the frame
    /// time of every animator and mover in every frame.
    static const Clock& Current() {
        assert(s_current != nullptr && "no engine is running");
        return *s_current;
    }

    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    float TimeScale() const { return _timeScale; }
    /// Game time since the engine started, in seconds.
    double GameTime() const { return _gameTime; }
    std::uint64_t FrameCount() const { return _frameCount; }
    std::uint64_t FixedStepCount() const { return _fixedStepCount; }

    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds > 0.0f ? seconds : DEFAULT_FIXED_DELTA_TIME; }

    /// Starts a frame that follows one of `lastFrameSeconds`; returns how many fixed steps are due.
    int BeginFrame(float lastFrameSeconds);
    void BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }

private:
    friend class Engine;

    static inline const Clock* s_current = nullptr;

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    float _timeScale = 1.0f;
    double _gameTime = 0.0;
    double _fixedAccumulator = 0.0;
    std::uint64_t _frameCount = 0;
    std::uint64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
};

/// Reads the current engine's clock, for game code.
namespace Time {
inline float DeltaTime() { return Clock::Current().DeltaTime(); }
inline float FixedDeltaTime() { return Clock::Current().FixedDeltaTime(); }
float TimeScale();
void SetTimeScale(float scale);
inline double GameTime() { return Clock::Current().GameTime(); }
inline std::uint64_t FrameCount() { return Clock::Current().FrameCount(); }
}  // namespace Time

}  // namespace tw
