#pragma once
// Timed routines: C++20 coroutines that wait game time, a frame or a fixed step, owned by a
// behaviour and resumed by the frame loop on the main thread.

#include "platform/time/Coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace tw {

enum class WaitKind { None, Seconds, Frame, FixedStep };

/// What a suspended routine waits for.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
};

/// The return type of a timed routine. Write one as a member function returning Routine and
/// start it with Behaviour::StartRoutine; take parameters by value, since they live in the
/// routine's frame while references would dangle.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

/// Waits the given seconds of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {WaitKind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame, after its every-frame updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = {WaitKind::Frame, 0.0f}; }
    void await_resume() const noexcept {}
};

/// Waits until after the next fixed physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {WaitKind::FixedStep, 0.0f};
    }
    void await_resume() const noexcept {}
};

/// Names a started routine so that it can be stopped. An empty handle names nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace tw
