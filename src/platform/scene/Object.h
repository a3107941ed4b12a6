#pragma once
// Identity of engine objects (scene objects and behaviours) and the weak handles that refer to them.

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// A slot in the object table and the generation that was live in it when the id was taken.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool operator==(const ObjectId&) const = default;
};

/// Base of everything a weak handle can point at. Registers itself in the process-wide object
/// table on construction and leaves it on destruction, so a handle can always tell whether its
/// object still exists.
class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with an identity of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return _id; }

    /// The name the console prints for this object when it is a log line's context.
    virtual std::string ObjectName() const = 0;

    /// The live object of an id, or null once it has been destroyed.
    static Object* Find(ObjectId id);
    /// Counts the objects that have left the table. While it stays as it was, every object live
    /// then still is: a walk can trust its pointers without asking the table about each.
    static std::uint64_t Removals();

private:
    friend class Graveyard;
    friend class Scene;

    /// Leaves the object table before the memory goes: handles read empty from now on.
    void Retire();
    /// The same, by the id alone, without reading the object: the object's own later removal
    /// finds its id stale and does nothing.
    static void Retire(ObjectId id);

    ObjectId _id;
};

/// A weak, generation-checked handle. It reads as empty once its object is destroyed, so "has it
/// been destroyed?" is always answerable and never a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object != nullptr ? object->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    ObjectId _id;
};

}  // namespace tw
