#pragma once
// Buttons on the screen: what a tap on them runs.

#include "platform/assets/Codecs.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiElement.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class TypeRegistry;

/// A call that a scene binds to a button: the named operation of the behaviours on an object of the
/// same template or scene object tree, with a whole-number argument or none (a level button calls
/// LvlSelection(3)).
struct ButtonBinding {
    Ref<SceneObject> target;
    std::string operation;
    std::optional<int> argument;
};

/// A tappable area: its object's UIRect, usually with a UIImage face and a UIText caption below it.
///
/// The UI system clicks it when the pointer is pressed and released over it, or when a scripted input
/// taps it by its object's name, and only while it is active, enabled and interactable. A click runs
/// the scene's bindings, in order, and then the listeners added in code, in order; both lists are
/// copied first, so what a click does to the button's listeners (a message's button removes them all)
/// takes effect from the next click.
class UIButton : public UiElement {
public:
    UIButton() : UiElement(UiPart::Button) {}

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Active, enabled and interactable: a press on it is taken.
    bool CanBeClicked() const { return _interactable && IsActiveAndEnabled(); }

    /* LISTENERS, added in code */
    void AddClickListener(std::function<void()> listener);
    /// Removes the listeners added in code; the scene's bindings stay.
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    /// Runs the bindings and the listeners now, interactable or not (the UI system checks that before
    /// it clicks). A binding whose target is gone, or whose target has no such operation, is logged as
    /// a warning and skipped.
    void Click();

    const std::vector<ButtonBinding>& Bindings() const { return _onClick; }

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    bool _interactable = true;
    std::vector<ButtonBinding> _onClick;
    std::vector<std::function<void()>> _listeners;
};

/// {"target": {"object": "path/below/root"}, "operation": "Name", "argument": 3}; "argument" may be
/// left out, and then the operation without an argument is called.
template <>
struct Codec<ButtonBinding> {
    static void Decode(ButtonBinding& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(ButtonBinding& binding, const RemapTable& table);
};

}  // namespace tw
