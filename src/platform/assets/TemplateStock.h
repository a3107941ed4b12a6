#pragma once
// Clones of templates made ahead, in the spare time of quiet frames, so that a frame which brings
// hundreds of men into play only has to wake them.

#include "platform/scene/Graveyard.h"
#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tw {

/// Shelves of detached clones, one shelf per template asked for. A clone on a shelf belongs to no
/// scene: none of its behaviours has woken, so it has run no callback, drawn no random number and
/// joined no system; it is the very object a clone made at the moment it is taken would be, as long
/// as its template does not change meanwhile (loaded templates never do; a reloaded one is another
/// template). Its behaviours wake when the taker adopts it into a scene, as a fresh clone's would.
class TemplateStock {
public:
    /// Clones no longer wanted are buried in `graveyard` (null: freed at once).
    explicit TemplateStock(Graveyard* graveyard = nullptr) : _graveyard(graveyard) {}
    TemplateStock(const TemplateStock&) = delete;
    TemplateStock& operator=(const TemplateStock&) = delete;

    /// A clone of `prototype`: one from its shelf when there is one, a fresh one otherwise.
    std::unique_ptr<SceneObject> Take(const SceneObject& prototype);
    /// How many idle clones of `prototype` `requester` wants kept ready from now on (0 takes its
    /// request back). A shelf keeps as many as the requester that wants most: a crowd that goes
    /// takes back its own request, never that of the next level's crowd that asked in the same frame.
    void Want(const SceneObject& prototype, std::size_t idle, const void* requester);
    /// Takes back every request of `requester` (an object about to go that asked for clones).
    void Withdraw(const void* requester);
    /// How many idle clones of a template a requester wants kept ready.
    struct Wish {
        const SceneObject* prototype;
        std::size_t idle;
    };
    /// Exactly `wishes` for `requester` from now on: its requests for other templates are taken
    /// back, and the clones of templates it still wants stay on their shelves.
    void WantOnly(const std::vector<Wish>& wishes, const void* requester);
    /// Makes clones of the templates whose shelves are short until `budgetSeconds` of real time
    /// are spent (one at least, so a stock fills even while every frame is busy), and drops the
    /// shelves of templates that are gone. None after clones were taken since the last refill: the
    /// frame that took them (a gate, a switch, a level's load) is the busiest of all, and the next
    /// quiet one refills.
    void Refill(double budgetSeconds);
    /// Clones made ahead of the first shortage: everything that is wanted, at once.
    void FillAll();
    /// Frees every shelf.
    void Clear() { _shelves.clear(); }

    std::size_t IdleCount(const SceneObject& prototype) const;
    std::size_t WantedCount(const SceneObject& prototype) const;
    std::size_t TotalIdle() const;
    /// The scene objects and behaviours of every idle clone: alive, but in no scene and in no play.
    std::size_t IdleObjectCount() const;
    /// Every shelf holds as many clones as are wanted of it.
    bool IsFull() const;

private:
    struct Request {
        const void* requester = nullptr;
        std::size_t idle = 0;
    };
    struct Shelf {
        const SceneObject* prototype = nullptr;
        Ref<SceneObject> alive;  // reads empty once the template is destroyed
        std::vector<Request> requests;
        std::size_t wanted = 0;  // the most idle clones a request asks for
        std::vector<std::unique_ptr<SceneObject>> idle;
        std::size_t objectsPerClone = 0;
    };
    Shelf* Find(const SceneObject& prototype);
    const Shelf* Find(const SceneObject& prototype) const;
    void DropGoneTemplates();
    void Discard(std::unique_ptr<SceneObject> clone);
    void KeepWanted(Shelf& shelf);
    static void AddClone(Shelf& shelf);

    Graveyard* _graveyard;
    std::vector<Shelf> _shelves;
    bool _takenSinceRefill = false;
};

}  // namespace tw
