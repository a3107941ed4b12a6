/*
 * Runs what a click on a button sets off and reads the scene's bindings from JSON. Decode fills in
 * the target, operation and argument, Remap passes the target through a remap table, and Click
 * resolves that target and calls the operation by name through the global TypeRegistry. Scene
 * bindings run before the listeners added in code.
 */
#include "platform/ui/UIButton.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace tw {
namespace {

// Gives the call as the warnings show it: LvlSelection(3) with an argument, LvlSelection()
// without.
std::string Describe(const ButtonBinding& binding) {
    return binding.operation + (binding.argument ? "(" + std::to_string(*binding.argument) + ")" : "()");
}

void RunBinding(const ButtonBinding& binding, const std::string& buttonName) {
    SceneObject* target = binding.target.Get();
    if (target == nullptr) {
        Log::Warning("Button \"" + buttonName + "\": the target of " + Describe(binding) + " is gone");
        return;
    }
    const TypeRegistry& registry = TypeRegistry::Global();
    // The optional is tested for presence, not value, so an argument of 0 still selects the call
    // with an argument.
    const bool called = binding.argument
                            ? registry.InvokeOnObject(*target, binding.operation, *binding.argument)
                            : registry.InvokeOnObject(*target, binding.operation);
    if (!called) {
        Log::Warning("Button \"" + buttonName + "\": \"" + target->Name() + "\" has no operation " +
                     Describe(binding));
    }
}

}  // namespace

// An empty function is dropped here, because calling one in Click would throw
// std::bad_function_call.
void UIButton::AddClickListener(std::function<void()> listener) {
    if (listener) {
        _listeners.push_back(std::move(listener));
    }
}

void UIButton::Click() {
    // Copies: a binding or a listener may change the lists, or destroy the button with its scene.
    const std::string name = HasOwner() ? GetSceneObject().Name() : std::string();
    const std::vector<ButtonBinding> bindings = _onClick;
    const std::vector<std::function<void()>> listeners = _listeners;
    for (const ButtonBinding& binding : bindings) {
        RunBinding(binding, name);
    }
    for (const std::function<void()>& listener : listeners) {
        listener();
    }
}

void Codec<ButtonBinding>::Decode(ButtonBinding& out, const Json& v, DecodeContext& c,
                                  const std::string& path) {
    if (!v.is_object() || !v.contains("target") || !v.contains("operation")) {
        c.Fail(path, "a button binding {\"target\": {\"object\": \"path\"}, \"operation\": \"Name\"}");
        return;
    }
    // A misspelt key such as "arg" is reported under its own path instead of being ignored.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
            c.Fail(path + "/" + it.key(), "a field of a button binding: target, operation or argument");
        }
    }
    Codec<Ref<SceneObject>>::Decode(out.target, v.at("target"), c, path + "/target");
    Codec<std::string>::Decode(out.operation, v.at("operation"), c, path + "/operation");
    if (v.contains("argument")) {
        int argument = 0;
        Codec<int>::Decode(argument, v.at("argument"), c, path + "/argument");
        out.argument = argument;
    } else {
        // `out` may already hold an argument, which must not outlive JSON that has none.
        out.argument.reset();
    }
}

// The target is the only object reference in a binding; the operation's name and number stay as
// they are.
void Codec<ButtonBinding>::Remap(ButtonBinding& binding, const RemapTable& table) {
    Codec<Ref<SceneObject>>::Remap(binding.target, table);
}

}  // namespace tw
