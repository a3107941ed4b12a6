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

void RoutineScheduler::Record(std::size_t index) {
    // A routine's wait only changes while it runs, so what it waits for is read once, as it suspends.
    const WaitRequest& wait = _entries[index].handle.promise().wait;
    Wait& record = _waits[index];
    record.kind = wait.kind;
    record.suspendedStep = wait.kind == WaitKind::FixedStep ? _clock.FixedStepCount() : _clock.FrameCount();
    record.resumeAt = _clock.GameTime() + (wait.kind == WaitKind::Seconds ? wait.seconds : 0.0);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    Entry entry;
    entry.id = _nextId++;
    entry.ownerId = owner.Id();
    entry.handle = handle;
    _entries.push_back(entry);
    _waits.push_back(Wait{.owner = entry.ownerId});
    _indexOfId.emplace(entry.id, _entries.size() - 1);
    _idsOfOwner[OwnerKey(entry.ownerId)].push_back(entry.id);
    const RoutineHandle started{entry.id};
    Resume(_entries.size() - 1);
    Sweep();
    return started;
}

void RoutineScheduler::Resume(std::size_t index) {
    // Entries are only removed by a compaction outside any resume, so the index stays valid while
    // the routine runs, even when it starts others (which may move the vector: no references kept).
    Routine::Handle handle = _entries[index].handle;
    _entries[index].running = true;
    ++_resuming;
    handle.resume();
    --_resuming;
    Entry& entry = _entries[index];
    entry.running = false;
    if (handle.done() || entry.stopped) {
        if (!entry.stopped) {
            MarkStopped(entry);
        } else {
            _toDestroy.push_back(entry.id);  // stopped while it ran: its frame can go now
        }
        return;
    }
    Record(index);
}

void RoutineScheduler::MarkStopped(Entry& entry) {
    if (entry.stopped) {
        return;
    }
    entry.stopped = true;
    _waits[static_cast<std::size_t>(&entry - _entries.data())].stopped = true;
    ++_stoppedCount;
    if (!entry.running) {
        _toDestroy.push_back(entry.id);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    const auto it = _indexOfId.find(handle.id);
    if (it != _indexOfId.end()) {
        MarkStopped(_entries[it->second]);
    }
    Sweep();
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
    const auto owned = _idsOfOwner.find(OwnerKey(owner.Id()));
    if (owned == _idsOfOwner.end()) {
        return;
    }
    for (const std::uint64_t id : owned->second) {
        if (const auto it = _indexOfId.find(id); it != _indexOfId.end()) {
            MarkStopped(_entries[it->second]);
        }
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const auto it = _indexOfId.find(handle.id);
    return it != _indexOfId.end() && !_entries[it->second].stopped;
}

std::size_t RoutineScheduler::RunningCount() const {
    return _entries.size() - _stoppedCount;
}

void RoutineScheduler::Sweep() {
    // A routine that is executing right now cannot be destroyed under itself; it goes once it
    // has suspended.
    if (_resuming > 0) {
        return;
    }
    std::vector<std::uint64_t> destroying;
    destroying.swap(_toDestroy);  // a frame's locals may stop routines as they go
    for (const std::uint64_t id : destroying) {
        if (const auto it = _indexOfId.find(id); it != _indexOfId.end()) {
            Entry& entry = _entries[it->second];
            if (entry.handle && !entry.running) {
                entry.handle.destroy();
                entry.handle = {};
            }
        }
    }
    // The list is compacted once a good part of it is stopped, so a start or a stop stays constant
    // time on average however many routines run.
    if (_stoppedCount > 16 && _stoppedCount * 2 > _entries.size()) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    std::vector<std::uint64_t> owners;  // whose lists of ids lost one
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        if (entry.stopped && !entry.running && !entry.handle) {
            _indexOfId.erase(entry.id);
            owners.push_back(OwnerKey(entry.ownerId));
            --_stoppedCount;
            continue;
        }
        if (kept != i) {
            _entries[kept] = entry;
            _waits[kept] = _waits[i];
            _indexOfId[entry.id] = kept;
        }
        ++kept;
    }
    _entries.resize(kept);
    _waits.resize(kept);
    // One pass over each owner's list, however many of its routines went: an owner that starts a
    // routine per kill effect holds hundreds.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (const std::uint64_t owner : owners) {
        const auto owned = _idsOfOwner.find(owner);
        if (owned == _idsOfOwner.end()) {
            continue;
        }
        std::erase_if(owned->second, [this](std::uint64_t id) { return !_indexOfId.contains(id); });
        if (owned->second.empty()) {
            _idsOfOwner.erase(owned);
        }
    }
}

template <class Due>
void RoutineScheduler::ResumeDue(const Due& due) {
    // Routines started during this pass are appended and wait for a later one.
    const std::size_t count = _entries.size();
    ++_resuming;  // no sweep until the pass is over, so indices stay valid
    for (std::size_t i = 0; i < count; ++i) {
        const Wait& wait = _waits[i];  // read afresh: a resume may move the list
        if (wait.stopped) {
            continue;
        }
        if (Object::Find(wait.owner) == nullptr) {
            MarkStopped(_entries[i]);  // its behaviour is gone
            continue;
        }
        if (due(wait)) {
            Resume(i);
        }
    }
    --_resuming;
    Sweep();
}

void RoutineScheduler::ResumeAfterUpdate() {
    const std::uint64_t frame = _clock.FrameCount();
    const double time = _clock.GameTime();
    ResumeDue([frame, time](const Wait& wait) {
        if (wait.suspendedStep >= frame) {
            return false;  // suspended during this frame: at the earliest in the next one
        }
        // Ten microseconds of slack: waits of 1.2 s should end on the frame that reaches 1.2 s,
        // whatever the rounding of the frame times that added up to it.
        return wait.kind == WaitKind::Frame ||
               (wait.kind == WaitKind::Seconds && time + 1e-5 >= wait.resumeAt);
    });
}

void RoutineScheduler::ResumeAfterFixedStep() {
    const std::uint64_t step = _clock.FixedStepCount();
    ResumeDue(
        [step](const Wait& wait) { return wait.kind == WaitKind::FixedStep && wait.suspendedStep < step; });
}

}  // namespace tw
