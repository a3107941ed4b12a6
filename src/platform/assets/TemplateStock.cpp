/*
 * Keeps detached clones of templates ready, so that taking one usually costs a move instead of a
 * deep copy. Requests decide how many clones a shelf should hold: KeepWanted boils them down to
 * one target and trims any surplus at once, while a shortage waits for Refill or FillAll. Each
 * shelf watches its template through a Ref, and shelves whose template is gone are dropped before
 * a new shelf is added and before each filling.
 */
#include "platform/assets/TemplateStock.h"

#include "platform/assets/Instantiate.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tw {

TemplateStock::Shelf* TemplateStock::Find(const SceneObject& prototype) {
    // A handful of shelves at most (the characters of one level): a scan beats a map.
    for (Shelf& shelf : _shelves) {
        // The address alone is not enough: a new object may lie where a destroyed template was,
        // and must not be served that template's clones.
        if (shelf.prototype == &prototype && shelf.alive) {
            return &shelf;
        }
    }
    return nullptr;
}

const TemplateStock::Shelf* TemplateStock::Find(const SceneObject& prototype) const {
    return const_cast<TemplateStock*>(this)->Find(prototype);
}

std::unique_ptr<SceneObject> TemplateStock::Take(const SceneObject& prototype) {
    Shelf* shelf = Find(prototype);
    if (shelf == nullptr || shelf->idle.empty()) {
        return TemplateCloner::Clone(prototype);
    }
    std::unique_ptr<SceneObject> clone = std::move(shelf->idle.back());
    shelf->idle.pop_back();
    // Set only when a shelf gave the clone. The fresh copy made above leaves it alone and so does
    // not hold back the next Refill.
    _takenSinceRefill = true;
    return clone;
}

namespace {

// Counts the object, its behaviours and the same for its children: a root with two behaviours and
// one bare child gives 1 + 2 + 1 = 4.
std::size_t ObjectsIn(const SceneObject& object) {
    std::size_t count = 1 + object.BehaviourCount();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        count += ObjectsIn(*object.Child(i));
    }
    return count;
}

}  // namespace

void TemplateStock::AddClone(Shelf& shelf) {
    shelf.idle.push_back(TemplateCloner::Clone(*shelf.prototype));
    // Zero means not counted yet, as ObjectsIn returns at least 1.
    if (shelf.objectsPerClone == 0) {
        shelf.objectsPerClone = ObjectsIn(*shelf.idle.back());  // every clone of a template is alike
    }
}

void TemplateStock::Want(const SceneObject& prototype, std::size_t idle, const void* requester) {
    Shelf* shelf = Find(prototype);
    if (shelf == nullptr) {
        if (idle == 0) {
            return;
        }
        DropGoneTemplates();
        _shelves.push_back(
            Shelf{&prototype, Ref<SceneObject>(const_cast<SceneObject*>(&prototype)), {}, 0, {}});
        // Taken only after the erasing and the push_back, since both can move the shelves in
        // memory.
        shelf = &_shelves.back();
    }
    std::vector<Request>& requests = shelf->requests;
    const auto own = std::find_if(requests.begin(), requests.end(), [requester](const Request& request) {
        return request.requester == requester;
    });
    if (idle == 0) {
        if (own != requests.end()) {
            requests.erase(own);
        }
    } else if (own != requests.end()) {
        // A repeated request replaces the requester's earlier number; the two are not added up.
        own->idle = idle;
    } else {
        requests.push_back({requester, idle});
    }
    KeepWanted(*shelf);
}

void TemplateStock::Withdraw(const void* requester) {
    WantOnly({}, requester);
}

void TemplateStock::WantOnly(const std::vector<Wish>& wishes, const void* requester) {
    for (Shelf& shelf : _shelves) {
        const bool stillWanted = std::any_of(wishes.begin(), wishes.end(), [&shelf](const Wish& wish) {
            return wish.prototype == shelf.prototype;
        });
        // Requests for templates still wished for stay until Want overwrites them. Erasing them
        // first would lower the target and throw away clones that are to be kept.
        if (!stillWanted && std::erase_if(shelf.requests, [requester](const Request& request) {
                                return request.requester == requester;
                            }) > 0) {
            KeepWanted(shelf);
        }
    }
    for (const Wish& wish : wishes) {
        Want(*wish.prototype, wish.idle, requester);
    }
}

void TemplateStock::KeepWanted(Shelf& shelf) {
    shelf.wanted = 0;
    for (const Request& request : shelf.requests) {
        // The largest request counts, not the sum: 3 and 8 give 8. Once the 8 is taken back the
        // target is 3, and a full shelf discards five clones.
        shelf.wanted = std::max(shelf.wanted, request.idle);
    }
    while (shelf.idle.size() > shelf.wanted) {
        Discard(std::move(shelf.idle.back()));  // the newest go first; every clone on a shelf is alike
        shelf.idle.pop_back();
    }
}

void TemplateStock::Discard(std::unique_ptr<SceneObject> clone) {
    // Without a graveyard the clone is destroyed when the parameter goes out of scope.
    if (_graveyard != nullptr) {
        _graveyard->Bury(std::move(clone));
    }
}

void TemplateStock::DropGoneTemplates() {
    for (Shelf& shelf : _shelves) {
        // The clones must leave the shelf before the erase below, which would otherwise destroy
        // them on the spot instead of passing them to the graveyard.
        if (!shelf.alive) {
            for (std::unique_ptr<SceneObject>& clone : shelf.idle) {
                Discard(std::move(clone));
            }
        }
    }
    std::erase_if(_shelves, [](const Shelf& shelf) { return !shelf.alive; });
}

void TemplateStock::Refill(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(budgetSeconds));
    DropGoneTemplates();
    // The exchange clears the flag even when this call is skipped, so one frame of taking holds
    // back a single Refill.
    if (std::exchange(_takenSinceRefill, false)) {
        return;
    }
    bool first = true;
    for (Shelf& shelf : _shelves) {
        while (shelf.idle.size() < shelf.wanted) {
            // The clock is read between clones, never during one, so the last clone may overrun
            // the budget. The first skips the check, so even a budget of 0 makes one.
            if (!first && Clock::now() >= end) {
                return;
            }
            first = false;
            AddClone(shelf);
        }
    }
}

void TemplateStock::FillAll() {
    DropGoneTemplates();
    for (Shelf& shelf : _shelves) {
        while (shelf.idle.size() < shelf.wanted) {
            AddClone(shelf);
        }
    }
}

std::size_t TemplateStock::IdleCount(const SceneObject& prototype) const {
    const Shelf* shelf = Find(prototype);
    return shelf != nullptr ? shelf->idle.size() : 0;
}

std::size_t TemplateStock::WantedCount(const SceneObject& prototype) const {
    const Shelf* shelf = Find(prototype);
    return shelf != nullptr ? shelf->wanted : 0;
}

std::size_t TemplateStock::IdleObjectCount() const {
    std::size_t total = 0;
    for (const Shelf& shelf : _shelves) {
        total += shelf.idle.size() * shelf.objectsPerClone;
    }
    return total;
}

bool TemplateStock::IsFull() const {
    return std::all_of(_shelves.begin(), _shelves.end(),
                       [](const Shelf& shelf) { return !shelf.alive || shelf.idle.size() >= shelf.wanted; });
}

std::size_t TemplateStock::TotalIdle() const {
    std::size_t total = 0;
    for (const Shelf& shelf : _shelves) {
        total += shelf.idle.size();
    }
    return total;
}

}  // namespace tw
