/*
 * Holds the table of registered types and does the work that runs through it: decoding JSON into
 * fields, copying and remapping them, cloning behaviours and calling operations by name. A lookup
 * by name or type leads to a TypeInfo, which walks its fields or finds the operation. Owners and
 * targets travel as untyped pointers, so for a behaviour the address must first come from Self of
 * the same TypeInfo. Looking up an unregistered type gives null.
 */
#include "platform/assets/TypeRegistry.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tw {

bool FieldInfo::Answers(std::string_view key) const {
    return key == _name || std::find(_aliases.begin(), _aliases.end(), key) != _aliases.end();
}

void FieldInfo::SetRange(std::optional<double> min, std::optional<double> max) {
    // Both ends are replaced together, so a later call with only a minimum drops an earlier
    // maximum.
    _min = min;
    _max = max;
}

const FieldInfo* TypeInfo::FindField(std::string_view key) const {
    for (const auto& field : _fields) {
        if (field->Answers(key)) {
            return field.get();
        }
    }
    return nullptr;
}

bool TypeInfo::Invoke(void* target, std::string_view operation) const {
    auto it = _operations.find(operation);
    if (it == _operations.end()) {
        return false;
    }
    it->second(target);
    return true;
}

// Operations with an argument have a table of their own, so one name may stand in both, and this
// call never falls back to the version without an argument.
bool TypeInfo::Invoke(void* target, std::string_view operation, int argument) const {
    auto it = _intOperations.find(operation);
    if (it == _intOperations.end()) {
        return false;
    }
    it->second(target, argument);
    return true;
}

// Walks the keys of the object, not the fields of the type, so a field the object leaves out keeps
// the value it had. A bad key is reported and skipped, and the remaining keys are still read.
void TypeInfo::DecodeFields(void* owner, const Json& object, DecodeContext& context, const std::string& path,
                            const std::vector<std::string>& ignoredKeys) const {
    if (!object.is_object()) {
        context.Fail(path, "an object with the fields of " + _name);
        return;
    }
    // Range warnings take their type name from the context. The outer name is put back at the end,
    // so that a nested call leaves it right for the fields that follow.
    const std::string outerType = std::exchange(context.typeName, _name);
    std::vector<const FieldInfo*> decoded;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), it.key()) != ignoredKeys.end()) {
            continue;
        }
        const FieldInfo* field = FindField(it.key());
        if (field == nullptr) {
            context.Fail(path + "/" + it.key(), "a field of " + _name);
            continue;
        }
        // A field stored under its name and under an earlier key: which one wins would be an
        // accident of key order, so the file is refused.
        if (std::find(decoded.begin(), decoded.end(), field) != decoded.end()) {
            context.Fail(path + "/" + it.key(), "one key for " + field->Name() + ", not two");
            continue;
        }
        decoded.push_back(field);
        field->Decode(owner, it.value(), context, path + "/" + it.key());
    }
    context.typeName = outerType;
}

void TypeInfo::CopyFields(const void* from, void* to) const {
    for (const auto& field : _fields) {
        field->Copy(from, to);
    }
}

void TypeInfo::RemapFields(void* owner, const RemapTable& table) const {
    for (const auto& field : _fields) {
        field->Remap(owner, table);
    }
}

// The bound is printed twice, as the limit and as the value now in use: 12 against a maximum of 10
// ends in "= 12 is above its allowed maximum 10; using 10". Text beyond 255 characters is cut off.
void WarnOutOfRange(const std::string& typeName, const std::string& field, double value, double bound, bool below) {
    char text[256];
    std::snprintf(text, sizeof text, "%s.%s = %g is %s its allowed %s %g; using %g", typeName.c_str(), field.c_str(),
                  value, below ? "below" : "above", below ? "minimum" : "maximum", bound, bound);
    Log::Warning(text);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    // Each TypeInfo is allocated on its own, so the pointers in the maps and the reference held by
    // a builder stay valid as the list grows.
    _types.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* info = _types.back().get();
    _byName[name] = info;
    _byType.insert_or_assign(type, info);
    // What Of remembered may point to an earlier entry for this type, so it is looked up afresh.
    _byTypeRecord.clear();
    return *info;
}

const TypeInfo* TypeRegistry::Of(const Behaviour& behaviour) const {
    // On a reference to a polymorphic object typeid gives the most derived type, not Behaviour.
    const std::type_info* record = &typeid(behaviour);
    if (const auto it = _byTypeRecord.find(record); it != _byTypeRecord.end()) {
        return it->second;
    }
    const TypeInfo* info = Find(std::type_index(*record));
    if (info != nullptr) {
        _byTypeRecord.emplace(record, info);
    }
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::unique_ptr<Behaviour> TypeRegistry::Clone(const Behaviour& original) const {
    const TypeInfo* info = Of(original);
    // A type registered as a record has no factory, and calling CreateBehaviour on it would throw.
    if (info == nullptr || !info->IsBehaviour()) {
        return nullptr;
    }
    std::unique_ptr<Behaviour> clone = info->CreateBehaviour();
    // Only registered fields are carried over; other members keep what the constructor gave them.
    // Fields are plainly assigned, and pointing references into a copied hierarchy is left to
    // RemapFields.
    info->CopyFields(info->Self(original), info->Self(*clone));
    clone->SetEnabled(original.Enabled());
    return clone;
}

bool TypeRegistry::InvokeOnObject(SceneObject& object, std::string_view operation) const {
    bool any = false;
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        Behaviour* behaviour = object.GetBehaviourAt(i);
        if (const TypeInfo* info = Of(*behaviour)) {
            // Invoke stands left of the || so that it runs for every registered behaviour; the
            // other way round, the first success would stop the later calls.
            any = info->Invoke(info->Self(*behaviour), operation) || any;
        }
    }
    return any;
}

bool TypeRegistry::InvokeOnObject(SceneObject& object, std::string_view operation, int argument) const {
    bool any = false;
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        Behaviour* behaviour = object.GetBehaviourAt(i);
        if (const TypeInfo* info = Of(*behaviour)) {
            any = info->Invoke(info->Self(*behaviour), operation, argument) || any;
        }
    }
    return any;
}

std::string TypeNameOf(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type))) {
        return info->Name();
    }
    // For an unregistered type the spelling is up to the compiler, so it suits messages but not
    // stored data.
    return type.name();
}

}  // namespace tw
