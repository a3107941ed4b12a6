#pragma once
// How each kind of serialized value is read from JSON and pointed into a clone.

#include "platform/assets/LoadErrors.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tw {

using Json = nlohmann::json;

class AssetDatabase;

/// The state of one file's load: where errors go, and the references to objects of the same
/// template, which can only be resolved once the whole tree is built.
struct DecodeContext {
    AssetDatabase* assets = nullptr;  // null where no asset references can be loaded
    LoadErrors& errors;
    std::string file;
    std::vector<std::function<void(SceneObject& root)>> objectFixups;
    std::string typeName;  // the type whose fields are being read, for messages

    void Fail(const std::string& path, std::string expected) { errors.Add(file, path, std::move(expected)); }
};

/// Maps the objects of an original hierarchy to their counterparts in a clone.
class RemapTable {
public:
    void Add(const Object& original, Object& clone) {
        _entries.push_back({Key(original.Id()), &clone});
        _sorted = false;
    }
    void Reserve(std::size_t count) { _entries.reserve(count); }
    Object* Find(ObjectId id) const {
        // A flat table, sorted once before the first look-up: a clone adds every entry before it
        // remaps any field, and a man's few dozen entries cost two allocations instead of one each.
        if (!_sorted) {
            std::sort(_entries.begin(), _entries.end(),
                      [](const Entry& a, const Entry& b) { return a.key < b.key; });
            _sorted = true;
        }
        const std::uint64_t key = Key(id);
        auto it = std::lower_bound(_entries.begin(), _entries.end(), key,
                                   [](const Entry& e, std::uint64_t k) { return e.key < k; });
        return it != _entries.end() && it->key == key ? it->clone : nullptr;
    }

private:
    struct Entry {
        std::uint64_t key;
        Object* clone;
    };
    static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }
    mutable std::vector<Entry> _entries;
    mutable bool _sorted = true;
};

/// Reads a T from JSON. Specialised for every serializable kind; a failed read leaves the value
/// as it was and records what was expected.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static void Decode(bool& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(bool&, const RemapTable&) {}
};
template <>
struct Codec<int> {
    static void Decode(int& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(int&, const RemapTable&) {}
};
template <>
struct Codec<float> {
    static void Decode(float& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(float&, const RemapTable&) {}
};
template <>
struct Codec<std::string> {
    static void Decode(std::string& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(std::string&, const RemapTable&) {}
};
template <>
struct Codec<Vec2> {
    static void Decode(Vec2& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(Vec2&, const RemapTable&) {}
};
template <>
struct Codec<Vec3> {
    static void Decode(Vec3& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(Vec3&, const RemapTable&) {}
};
/// A colour: [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Rgba> {
    static void Decode(Rgba& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(Rgba&, const RemapTable&) {}
};

/// Enumerations are stored as their integer value.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Decode(E& out, const Json& v, DecodeContext& c, const std::string& path) {
        int value = static_cast<int>(out);
        Codec<int>::Decode(value, v, c, path);
        out = static_cast<E>(value);
    }
    static void Remap(E&, const RemapTable&) {}
};

template <class T>
struct Codec<std::vector<T>> {
    static void Decode(std::vector<T>& out, const Json& v, DecodeContext& c, const std::string& path) {
        if (!v.is_array()) {
            c.Fail(path, "an array");
            return;
        }
        std::vector<T> values(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            Codec<T>::Decode(values[i], v[i], c, path + "/" + std::to_string(i));
        }
        out = std::move(values);
    }
    static void Remap(std::vector<T>& values, const RemapTable& table) {
        for (T& value : values) {
            Codec<T>::Remap(value, table);
        }
    }
};

/// Finds the object of a template at a '/'-separated path below its root ("" is the root).
SceneObject* FindInTemplate(SceneObject& root, const std::string& path);
/// The registered name of a type, for messages.
std::string TypeNameOf(const std::type_info& type);
/// Whether the object carries a behaviour of exactly that type (no complete type needed).
bool HasBehaviourOfType(const SceneObject& object, const std::type_info& type);

/// A reference to an object of the same template: {"object": "Arm/DeathPoint"}. For a
/// behaviour type, the first behaviour of that type on that object.
template <class T>
struct Codec<Ref<T>> {
    static void Decode(Ref<T>& out, const Json& v, DecodeContext& c, const std::string& path) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_object() || !v.contains("object") || !v["object"].is_string()) {
            c.Fail(path, "a reference to an object of this template, {\"object\": \"path/below/root\"}");
            return;
        }
        const std::string target = v["object"].get<std::string>();
        Ref<T>* slot = &out;
        // The fixup runs while the owner still sits in the tree being built, before any move.
        c.objectFixups.push_back([slot, target, path, &c](SceneObject& root) {
            SceneObject* object = FindInTemplate(root, target);
            if (object == nullptr) {
                c.Fail(path, "an object of this template at \"" + target + "\"");
                return;
            }
            Object* found = Resolve(*object);
            if (found == nullptr) {
                c.Fail(path, "a " + TypeNameOf(typeid(T)) + " on \"" + target + "\"");
                return;
            }
            *slot = Ref<T>(static_cast<T*>(found));
        });
    }
    static void Remap(Ref<T>& ref, const RemapTable& table) {
        if (Object* clone = table.Find(ref.Id())) {
            ref = Ref<T>(static_cast<T*>(clone));
        }
    }

private:
    static Object* Resolve(SceneObject& object) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return &object;
        } else {
            return object.GetBehaviour<T>();
        }
    }
};

}  // namespace tw
