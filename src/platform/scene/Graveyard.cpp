/*
 * Buried hierarchies form a queue in a vector, consumed by moving an index instead of erasing, so
 * freeing one shifts nothing. The order _next <= _settled <= size holds between calls.
 */
#include "platform/scene/Graveyard.h"

#include <chrono>

namespace tw {

void Graveyard::RetireAll(SceneObject& object, Retired retired) {
    object.Retire();
    // The other callers' behaviours have already left the table; their objects are retired either
    // way.
    if (retired == NOTHING_RETIRED) {
        for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
            object.GetBehaviourAt(i)->Retire();
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        RetireAll(*object.Child(i), retired);
    }
}

void Graveyard::Bury(std::unique_ptr<SceneObject> hierarchy, Retired retired) {
    if (!hierarchy) {
        return;
    }
    if (retired != ALL_RETIRED) {
        RetireAll(*hierarchy, retired);
    }
    _buried.push_back(std::move(hierarchy));
}

void Graveyard::Free(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(budgetSeconds));
    bool first = true;
    while (_next < _settled && (first || Clock::now() < end)) {
        first = false;
        _buried[_next++].reset();
    }
    if (_next == _buried.size()) {
        _buried.clear();
        _next = 0;
    }
    // With three hierarchies buried before the first call, that call frees none and sets this to
    // 3; the next may free them.
    _settled = _buried.size();
}

void Graveyard::FreeAll() {
    // In order, and each one out of the list before it goes: a destructor never sees a freed one.
    while (_next < _buried.size()) {
        _buried[_next++].reset();
    }
    _buried.clear();
    _next = 0;
    _settled = 0;
}

}  // namespace tw
