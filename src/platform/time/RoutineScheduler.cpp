#include "platform/time/RoutineScheduler.h"

#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace tw {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : _entries) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
}

void RoutineScheduler::Record(Entry& entry) {
    entry.suspendedFrame = _clock.FrameCount();
    entry.suspendedFixedStep = _clock.FixedStepCount();
    const WaitRequest& wait = entry.handle.promise().wait;
    entry.resumeAt = _clock.GameTime() + (wait.kind == WaitKind::Seconds ? wait.seconds : 0.0);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    Entry entry;
    entry.id = _nextId++;
    entry.owner = Ref<Behaviour>(&owner);
    entry.ownerId = owner.Id();
    entry.handle = handle;
    _entries.push_back(entry);
    const RoutineHandle started{entry.id};
    Resume(_entries.size() - 1);
    Sweep();
    return started;
}

void RoutineScheduler::Resume(std::size_t index) {
    // Entries are only removed by a sweep outside any resume, so the index stays valid while the
    // routine runs, even when it starts others (which may move the vector: no references kept).
    Routine::Handle handle = _entries[index].handle;
    _entries[index].running = true;
    ++_resuming;
    handle.resume();
    --_resuming;
    Entry& entry = _entries[index];
    entry.running = false;
    if (handle.done() || entry.stopped) {
        entry.stopped = true;
        return;
    }
    Record(entry);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : _entries) {
        if (entry.id == handle.id) {
            entry.stopped = true;
        }
    }
    Sweep();
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
    bool any = false;
    for (Entry& entry : _entries) {
        if (entry.ownerId == owner.Id()) {
            entry.stopped = true;
            any = true;
        }
    }
    if (any) {
        Sweep();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [handle](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Sweep() {
    // A routine that is executing right now cannot be destroyed under itself; it goes once it
    // has suspended.
    if (_resuming > 0) {
        return;
    }
    for (Entry& entry : _entries) {
        if (entry.stopped && !entry.running && entry.handle) {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
    std::erase_if(_entries, [](const Entry& e) { return !e.handle; });
}

template <class Due>
void RoutineScheduler::ResumeDue(const Due& due) {
    // Routines started during this pass are appended and wait for a later one.
    const std::size_t count = _entries.size();
    ++_resuming;  // no sweep until the pass is over, so indices stay valid
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = _entries[i];
        if (entry.stopped) {
            continue;
        }
        if (!entry.owner) {
            entry.stopped = true;  // its behaviour is gone
            continue;
        }
        if (due(entry)) {
            Resume(i);
        }
    }
    --_resuming;
    Sweep();
}

void RoutineScheduler::ResumeAfterUpdate() {
    ResumeDue([this](const Entry& e) {
        const WaitKind kind = e.handle.promise().wait.kind;
        if (e.suspendedFrame >= _clock.FrameCount()) {
            return false;  // suspended during this frame: at the earliest in the next one
        }
        // Ten microseconds of slack: waits of 1.2 s should end on the frame that reaches 1.2 s,
        // whatever the rounding of the frame times that added up to it.
        return kind == WaitKind::Frame || (kind == WaitKind::Seconds && _clock.GameTime() + 1e-5 >= e.resumeAt);
    });
}

void RoutineScheduler::ResumeAfterFixedStep() {
    ResumeDue([this](const Entry& e) {
        return e.handle.promise().wait.kind == WaitKind::FixedStep && e.suspendedFixedStep < _clock.FixedStepCount();
    });
}

}  // namespace tw
