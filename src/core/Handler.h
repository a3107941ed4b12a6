#pragma once
// What an event calls: a target object together with one of its operations, or a free function, held
// as a small value so that lists of them can be copied, compared and called without allocating.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace tw {

namespace detail {

template <class... T>
struct Types {};

template <class Parameter, class Payload>
concept TakesOnePayload = std::same_as<std::remove_cvref_t<Parameter>, std::remove_cvref_t<Payload>> &&
    std::is_convertible_v<Payload, Parameter>;

template <class... Parameters, class... Payload>
constexpr bool TakesEachPayload(Types<Parameters...>, Types<Payload...>) {
    if constexpr (sizeof...(Parameters) != sizeof...(Payload)) {
        return false;
    } else {
        return (TakesOnePayload<Parameters, Payload> && ...);
    }
}

/// An operation with these parameters can be handed this payload: the same types in the same order, each
/// taken by value or by const reference. No conversions, so a handler of the wrong signature does not
/// compile instead of silently truncating a float to an int.
template <class ParameterTypes, class PayloadTypes>
concept TakesPayload = TakesEachPayload(ParameterTypes{}, PayloadTypes{});

}  // namespace detail

/// A target object and one of its operations, or a free function, that can be called with a payload.
///
/// Two handlers are equal when they call the same operation on the same target, which is how an event
/// finds the entry to remove: `Handler<float>::Of(this, &InputManager::OnUpdate)` built in DeInitialize
/// equals the one built in Initialize. An operation is identified as it is named, so an override named
/// through its own class is not the base method it overrides: name it alike in both places. The target
/// is not owned; it must outlive every list the handler is in. Operations may take each payload value by
/// value or by const reference.
template <class... Args>
class Handler {
public:
    /// An empty handler: calling it does nothing.
    constexpr Handler() = default;

    /// `method` called on `target`, which may be of a class derived from the method's class.
    template <class T, class C, class... P>
    requires std::convertible_to<T*, C*> && detail::TakesPayload<detail::Types<P...>, detail::Types<Args...>>
    static Handler Of(T* target, void (C::*method)(P...)) {
        return Make(static_cast<C*>(target), &CallMember<C, void (C::*)(P...)>, method);
    }

    /// A const `method` called on `target`.
    template <class T, class C, class... P>
    requires std::convertible_to<const T*, const C*> &&
        detail::TakesPayload<detail::Types<P...>, detail::Types<Args...>>
    static Handler Of(const T* target, void (C::*method)(P...) const) {
        return Make(const_cast<C*>(static_cast<const C*>(target)),
                    &CallMember<const C, void (C::*)(P...) const>, method);
    }

    /// A free function, or a static member function such as a hub's raise operation.
    template <class... P>
    requires detail::TakesPayload<detail::Types<P...>, detail::Types<Args...>>
    static Handler Of(void (*function)(P...)) {
        return Make(nullptr, &CallFunction<void (*)(P...)>, function);
    }

    /// Calls the operation with the payload.
    void operator()(Args... args) const { _call(*this, std::forward<Args>(args)...); }

    /// Equal when both call the same operation on the same target; free functions have no target.
    bool operator==(const Handler&) const = default;

    /// False for an empty handler.
    explicit operator bool() const { return _call != &CallNothing; }

private:
    using Trampoline = void (*)(const Handler&, Args...);

    // A member pointer to an incomplete class takes the most general representation the compiler has,
    // so the buffer holds a pointer to any member of any class, as well as any function pointer.
    class AnyClass;
    static constexpr std::size_t OPERATION_SIZE = std::max(sizeof(void(AnyClass::*)()), sizeof(void (*)()));

    template <class Object, class Method>
    static void CallMember(const Handler& self, Args... args);
    template <class Function>
    static void CallFunction(const Handler& self, Args... args);
    static void CallNothing(const Handler&, Args...) {}

    template <class Operation>
    static Handler Make(void* target, Trampoline call, Operation operation);

    void* _target = nullptr;
    // One trampoline per target class and operation type, so it doubles as the type tag that keeps
    // equal bytes of different operation types apart.
    Trampoline _call = &CallNothing;
    // The bytes of the member or function pointer, zero beyond its size so that equality can compare all.
    std::array<unsigned char, OPERATION_SIZE> _operation{};
};

// ---------------------------------------------------------------------------------------------------------

template <class... Args>
template <class Object, class Method>
void Handler<Args...>::CallMember(const Handler& self, Args... args) {
    Method method = nullptr;
    std::memcpy(&method, self._operation.data(), sizeof(Method));
    (static_cast<Object*>(self._target)->*method)(std::forward<Args>(args)...);
}

template <class... Args>
template <class Function>
void Handler<Args...>::CallFunction(const Handler& self, Args... args) {
    Function function = nullptr;
    std::memcpy(&function, self._operation.data(), sizeof(Function));
    function(std::forward<Args>(args)...);
}

template <class... Args>
template <class Operation>
Handler<Args...> Handler<Args...>::Make(void* target, Trampoline call, Operation operation) {
    static_assert(sizeof(Operation) <= OPERATION_SIZE,
                  "an operation pointer larger than the handler's buffer");
    Handler handler;
    handler._target = target;
    handler._call = call;
    std::memcpy(handler._operation.data(), &operation, sizeof(Operation));
    return handler;
}

}  // namespace tw
