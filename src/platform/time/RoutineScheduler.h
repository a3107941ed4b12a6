#pragma once
// The scheduler that resumes timed routines between frames.

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tw {

class Behaviour;
class Clock;

/// Keeps every running routine with its owner and what it waits for, and resumes it at the
/// right point of the frame loop: after the every-frame updates for frame and second waits,
/// after each fixed step for fixed-step waits. Starting and stopping one cost the same however many
/// run: routines are found by id and by owner, and the list is compacted once per pass.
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
        ObjectId ownerId;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    // What a pass asks of every routine, kept beside the entries (same index) in a small record of
    // its own, so a pass over a thousand waiting routines reads neither their entries nor their frames.
    struct Wait {
        double resumeAt = 0.0;
        std::uint64_t suspendedStep = 0;  // the frame, or for a fixed-step wait the fixed step
        ObjectId owner;
        WaitKind kind = WaitKind::None;
        bool stopped = false;
    };

    static std::uint64_t OwnerKey(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.slot; }
    void Resume(std::size_t index);
    void Record(std::size_t index);
    template <class Due>
    void ResumeDue(const Due& due);
    void MarkStopped(Entry& entry);
    void Sweep();
    void Compact();

    const Clock& _clock;
    std::vector<Entry> _entries;                                // in start order
    std::vector<Wait> _waits;                                   // one per entry, at its index
    std::unordered_map<std::uint64_t, std::size_t> _indexOfId;  // of every entry in the list
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> _idsOfOwner;
    std::vector<std::uint64_t> _toDestroy;  // stopped, their frames not yet freed
    std::size_t _stoppedCount = 0;          // entries stopped and still in the list
    std::uint64_t _nextId = 1;
    int _resuming = 0;
};

}  // namespace tw
