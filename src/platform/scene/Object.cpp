/*
 * Keeps one process-wide table that turns ids into pointers and recognises stale ids. Construction
 * takes a slot, and retiring or destruction gives it back. The generation steps up both times, so
 * it is odd while a slot is occupied and even while it is free.
 */
#include "platform/scene/Object.h"
#include "platform/scene/ObjectCount.h"

namespace tw {
namespace {

struct Entry {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 is never handed out, so a default id never finds anything.
struct ObjectTable {
    std::vector<Entry> entries{Entry{}};
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t removals = 0;

    ObjectId Add(Object* object) {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.push_back(Entry{});
        }
        Entry& entry = entries[slot];
        entry.object = object;
        // A new slot goes from 0 to 1 here; removal makes it 2 and the next owner gets 3, so the
        // first owner's id no longer matches.
        ++entry.generation;
        return ObjectId{slot, entry.generation};
    }

    void Remove(ObjectId id) {
        if (id.slot == 0 || id.slot >= entries.size()) {
            return;
        }
        Entry& entry = entries[id.slot];
        // A second removal with the same id stops here, so the slot is not listed as free twice.
        if (entry.generation != id.generation) {
            return;
        }
        entry.object = nullptr;
        ++entry.generation;  // ids taken before stay stale even when the slot is reused
        freeSlots.push_back(id.slot);
        ++removals;
    }

    Object* Find(ObjectId id) const {
        if (id.slot == 0 || id.slot >= entries.size()) {
            return nullptr;
        }
        const Entry& entry = entries[id.slot];
        return entry.generation == id.generation ? entry.object : nullptr;
    }
};

ObjectTable& Table() {
    // Built on first use, so objects created during static initialisation find it ready.
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : _id(Table().Add(this)) {}
Object::Object(const Object&) : _id(Table().Add(this)) {}
Object::~Object() { Table().Remove(_id); }

void Object::Retire() {
    Table().Remove(_id);
    _id = ObjectId{};  // slot 0: the destructor's removal finds nothing
}

void Object::Retire(ObjectId id) { Table().Remove(id); }

Object* Object::Find(ObjectId id) { return Table().Find(id); }

std::uint64_t Object::Removals() {
    return Table().removals;
}

std::size_t LiveObjectCount() {
    const ObjectTable& table = Table();
    // Ten entries with three free slots give 10 - 1 - 3 = 6 live objects.
    return table.entries.size() - 1 - table.freeSlots.size();  // slot 0 is never handed out
}

}  // namespace tw
