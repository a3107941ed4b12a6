#pragma once
// The scheduler that resumes timed routines between frames.

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <vector>

namespace tw {

class Behaviour;
class Clock;

/// Keeps every running routine with its owner and what it waits for, and resumes it at the
/// right point of the frame loop: after the every-frame updates for frame and second waits,
/// after each fixed step for fixed-step waits.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    /// Resumes the routines whose frame or seconds wait is over.
    void ResumeAfterUpdate();
    /// Resumes the routines that wait for a fixed step.
    void ResumeAfterFixedStep();

private:
    struct Entry {
        std::uint64_t id = 0;
        Ref<Behaviour> owner;
        ObjectId ownerId;
        Routine::Handle handle;
        std::uint64_t suspendedFrame = 0;
        std::uint64_t suspendedFixedStep = 0;
        double resumeAt = 0.0;
        bool running = false;
        bool stopped = false;
    };

    void Resume(std::size_t index);
    void Record(Entry& entry);
    template <class Due>
    void ResumeDue(const Due& due);
    void Sweep();

    const Clock& _clock;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _resuming = 0;
};

}  // namespace tw
