#pragma once
// Destroyed hierarchies whose memory is given back in the spare time of later frames.

#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

/// Freeing hundreds of men (thousands of scene objects and behaviours) takes longer than the rest
/// of the frame that killed them. A scene hands its destroyed hierarchies here once their last
/// callback has run: each of their objects leaves the object table at once, so every handle to it
/// reads empty and nothing counts it as alive, and their memory goes a slice at a time at the end
/// of the frames that follow. Nothing can reach a buried object again.
class Graveyard {
public:
    Graveyard() = default;
    ~Graveyard() { FreeAll(); }
    Graveyard(const Graveyard&) = delete;
    Graveyard& operator=(const Graveyard&) = delete;

    /// What of a hierarchy has left the object table before its burial.
    enum Retired : std::uint8_t { NOTHING_RETIRED, BEHAVIOURS_RETIRED, ALL_RETIRED };
    /// Takes a hierarchy whose every callback has run. Its objects, and its behaviours unless the
    /// scene's tear-down already did so, leave the object table now.
    void Bury(std::unique_ptr<SceneObject> hierarchy, Retired retired = NOTHING_RETIRED);
    /// Takes one object out of the object table ahead of its burial.
    static void Retire(Object& object) { object.Retire(); }
    /// Frees hierarchies buried before the last call, the oldest first, until `budgetSeconds` of
    /// real time are spent (one at least, so the graveyard empties even while every frame is busy).
    /// Those buried since wait for the next call: the frame that killed them is busy enough.
    void Free(double budgetSeconds);
    void FreeAll();
    std::size_t BuriedCount() const { return _buried.size() - _next; }

private:
    static void RetireAll(SceneObject& object, Retired retired);

    std::vector<std::unique_ptr<SceneObject>> _buried;
    std::size_t _next = 0;     // the first one not yet freed
    std::size_t _settled = 0;  // those buried before the last call to Free, which it may free
};

}  // namespace tw
