#pragma once
// The table of behaviour and data-record types that data files may name: each type declares its
// name, its serialized fields and its named operations once, and the loaders, the cloner and
// clip events work from that table.

#include "platform/assets/Codecs.h"
#include "platform/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tw {

class SceneObject;

/// One serialized field of a type: how to read it from JSON, copy it to a clone, point its
/// references into a clone, and keep it inside the range the designers may use.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : _name(std::move(name)) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    bool Answers(std::string_view key) const;
    void AddAlias(std::string alias) { _aliases.push_back(std::move(alias)); }
    void SetRange(std::optional<double> min, std::optional<double> max);

    virtual void Decode(void* owner, const Json& value, DecodeContext& context, const std::string& path) const = 0;
    virtual void Copy(const void* from, void* to) const = 0;
    virtual void Remap(void* owner, const RemapTable& table) const = 0;
    /// Clamps a number into the field's range, with a warning naming the field. Only values read
    /// from a file are clamped: a default the file leaves alone stays as the type sets it.
    virtual void ApplyRange(void* owner, const std::string& typeName) const = 0;

protected:
    std::optional<double> _min;
    std::optional<double> _max;

private:
    std::string _name;
    std::vector<std::string> _aliases;
};

/// Everything the registry knows of one type.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    bool IsBehaviour() const { return static_cast<bool>(_createBehaviour); }
    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view key) const;

    std::unique_ptr<Behaviour> CreateBehaviour() const { return _createBehaviour(); }
    /// The address of the registered type within a behaviour of that type, for the field calls.
    void* Self(Behaviour& behaviour) const { return _self(&behaviour); }
    const void* Self(const Behaviour& behaviour) const { return _self(const_cast<Behaviour*>(&behaviour)); }
    /// Calls the named operation on `target`; false when the type has no such operation.
    bool Invoke(void* target, std::string_view operation) const;
    /// Calls the named operation that takes one whole number (UI bindings such as a level button).
    bool Invoke(void* target, std::string_view operation, int argument) const;

    /// Reads every member of a JSON object into `owner`; unknown keys are errors.
    void DecodeFields(void* owner, const Json& object, DecodeContext& context, const std::string& path,
                      const std::vector<std::string>& ignoredKeys = {}) const;
    void CopyFields(const void* from, void* to) const;
    void RemapFields(void* owner, const RemapTable& table) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string _name;
    std::type_index _type;
    std::function<std::unique_ptr<Behaviour>()> _createBehaviour;
    std::function<void*(Behaviour*)> _self;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    // Looked up by string_view without building a string: clip events call them every loop.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class Call>
    using OperationTable = std::unordered_map<std::string, Call, NameHash, std::equal_to<>>;
    OperationTable<std::function<void(void*)>> _operations;
    OperationTable<std::function<void(void*, int)>> _intOperations;
};

/// A field of type F held in member `Member` of `Owner`.
template <class Owner, class F>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, F Owner::*member) : FieldInfo(std::move(name)), _member(member) {}

    void Decode(void* owner, const Json& value, DecodeContext& context, const std::string& path) const override {
        Codec<F>::Decode(static_cast<Owner*>(owner)->*_member, value, context, path);
        ApplyRange(owner, context.typeName);
    }
    void Copy(const void* from, void* to) const override {
        static_cast<Owner*>(to)->*_member = static_cast<const Owner*>(from)->*_member;
    }
    void Remap(void* owner, const RemapTable& table) const override {
        Codec<F>::Remap(static_cast<Owner*>(owner)->*_member, table);
    }
    void ApplyRange(void* owner, const std::string& typeName) const override {
        if constexpr (std::is_arithmetic_v<F>) {
            F& value = static_cast<Owner*>(owner)->*_member;
            ClampNumber(value, typeName);
        }
    }

private:
    template <class N>
    void ClampNumber(N& value, const std::string& typeName) const;

    F Owner::*_member;
};

/// Declares the fields and operations of T. Returned by TypeRegistry::AddBehaviour/AddRecord.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        _info._fields.push_back(std::make_unique<MemberField<T, F>>(std::move(name), member));
        return *this;
    }
    /// The range the designers' values are kept in; the last declared field's.
    TypeBuilder& Range(double min, double max) {
        _info._fields.back()->SetRange(min, max);
        return *this;
    }
    TypeBuilder& Min(double min) {
        _info._fields.back()->SetRange(min, std::nullopt);
        return *this;
    }
    /// An earlier key that stored data may still carry for the last declared field.
    TypeBuilder& Alias(std::string oldKey) {
        _info._fields.back()->AddAlias(std::move(oldKey));
        return *this;
    }
    /// An operation that clip events and UI bindings may call by name.
    TypeBuilder& Operation(std::string name, void (T::*operation)()) {
        _info._operations[std::move(name)] = [operation](void* target) { (static_cast<T*>(target)->*operation)(); };
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*operation)(int)) {
        _info._intOperations[std::move(name)] = [operation](void* target, int argument) {
            (static_cast<T*>(target)->*operation)(argument);
        };
        return *this;
    }

private:
    TypeInfo& _info;
};

/// The process-wide type table.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    /// Registers a behaviour type under `name`; registering the same type again returns a
    /// builder that adds nothing new... so register each type once, from one place.
    template <class T>
    TypeBuilder<T> AddBehaviour(std::string name);
    /// Registers a data-record type (a plain class read from a data file).
    template <class T>
    TypeBuilder<T> AddRecord(std::string name);

    bool Contains(std::type_index type) const { return _byType.count(type) != 0; }
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    /// The type of a behaviour, found by the address of its type record (no name is hashed).
    const TypeInfo* Of(const Behaviour& behaviour) const;

    /// A new behaviour of the same type with every serialized field copied, not yet attached.
    std::unique_ptr<Behaviour> Clone(const Behaviour& original) const;
    /// Calls the named operation on every behaviour of `object` that has one; false if none had.
    bool InvokeOnObject(SceneObject& object, std::string_view operation) const;
    bool InvokeOnObject(SceneObject& object, std::string_view operation, int argument) const;

private:
    TypeInfo& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    mutable std::unordered_map<const std::type_info*, const TypeInfo*> _byTypeRecord;  // what Of found
};

template <class T>
TypeBuilder<T> TypeRegistry::AddBehaviour(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "AddBehaviour takes behaviour types");
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
    info._createBehaviour = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
    info._self = [](Behaviour* behaviour) -> void* { return static_cast<T*>(behaviour); };
    return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> TypeRegistry::AddRecord(std::string name) {
    return TypeBuilder<T>(Add(std::move(name), std::type_index(typeid(T))));
}

void WarnOutOfRange(const std::string& typeName, const std::string& field, double value, double bound, bool below);

template <class Owner, class F>
template <class N>
void MemberField<Owner, F>::ClampNumber(N& value, const std::string& typeName) const {
    const N original = value;
    // Compared in the field's own type: a float field holding 0.01 is on a bound of 0.01, not below it.
    if (_min && value < static_cast<N>(*_min)) {
        value = static_cast<N>(*_min);
        WarnOutOfRange(typeName, Name(), static_cast<double>(original), static_cast<double>(value), true);
    }
    if (_max && value > static_cast<N>(*_max)) {
        value = static_cast<N>(*_max);
        WarnOutOfRange(typeName, Name(), static_cast<double>(original), static_cast<double>(value), false);
    }
}

}  // namespace tw
