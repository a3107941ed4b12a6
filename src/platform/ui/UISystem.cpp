#include "platform/ui/UISystem.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tw {

UIButton* UISystem::PressedButton() const {
    return _pressed.Get();
}
namespace {

constexpr int PRIMARY_BUTTON = 0;

// The element is hit when the point lies in its rectangle and it carries a button, or an image that
// blocks the pointer.
bool CatchesPointer(const UiEntry& entry, const Vec2& point) {
    if (entry.part == UiPart::Text) {
        return false;
    }
    if (entry.part == UiPart::Image && !static_cast<const UIImage*>(entry.component)->BlocksPointer()) {
        return false;
    }
    const UIRect* rect = entry.object->GetBehaviour<UIRect>();
    return rect != nullptr && rect->Enabled() && rect->ScreenRect().Contains(point);
}

// The button on the element or its nearest ancestor that has one, within the canvas.
UIButton* OwningButton(const SceneObject& element, const SceneObject& canvasObject) {
    for (const SceneObject* object = &element; object != nullptr; object = object->Parent()) {
        if (UIButton* button = object->GetBehaviour<UIButton>()) {
            return button;
        }
        if (object == &canvasObject) {
            break;
        }
    }
    return nullptr;
}

}  // namespace

void UISystem::BeginFrame() {
    ClickTappedButtons();
    FollowPointer();
}

const UiEntry* UISystem::ElementAt(const Vec2& point) const {
    // The painter's order, walked from the top: the first element hit decides.
    const std::vector<UiEntry>& entries = _elements.BottomToTop();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (CatchesPointer(*it, point)) {
            return &*it;
        }
    }
    return nullptr;
}

UIButton* UISystem::ButtonAt(const Vec2& point) const {
    const UiEntry* hit = ElementAt(point);
    if (hit == nullptr) {
        return nullptr;
    }
    UIButton* button = OwningButton(*hit->object, *hit->canvasObject);
    return button != nullptr && button->CanBeClicked() ? button : nullptr;
}

bool UISystem::TakesPointerAt(const Vec2& point) const {
    return ElementAt(point) != nullptr;
}

void UISystem::ClickTappedButtons() {
    for (const std::string& name : Engine::Current().GetInput().TakeButtonTaps()) {
        // Looked up tap by tap: a click may have changed the scene.
        if (UIButton* button = FindTappable(name)) {
            button->Click();
        } else {
            Log::Warning("A tap names no active, interactable UI button: \"" + name + "\"");
        }
    }
}

void UISystem::FollowPointer() {
    Input& input = Engine::Current().GetInput();
    const SwitchState& primary = input.Frame().pointerButtons[PRIMARY_BUTTON];
    const Vec2 position = input.PointerPosition();
    // A press that lands on the UI is the UI's for its whole length, whichever button made it: a tap
    // on a panel is never also a drag of the crowd behind it.
    for (int button = 0; button < POINTER_BUTTON_COUNT; ++button) {
        if (input.Frame().pointerButtons[static_cast<std::size_t>(button)].down && TakesPointerAt(position)) {
            input.ConsumePointer(button);
        }
    }
    if (primary.down) {
        _pressed = ButtonAt(position);
    }
    // The press was consumed, so the release is read from the input as it came.
    if (primary.up) {
        UIButton* pressed = std::exchange(_pressed, nullptr).Get();
        if (pressed != nullptr && ButtonAt(position) == pressed) {
            pressed->Click();
        }
    }
}

UIButton* UISystem::FindTappable(std::string_view name) const {
    // The registry holds exactly the buttons that are active and enabled, so a tap looks through
    // those rather than through every object of both scenes.
    Engine& engine = Engine::Current();
    for (const Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        Behaviour* found = _elements.FindFirst(UiPart::Button, [scene, name](Behaviour& component) {
            const auto& button = static_cast<const UIButton&>(component);
            return button.GetSceneObject().GetScene() == scene && button.CanBeClicked() &&
                   button.GetSceneObject().Name() == name;
        });
        if (found != nullptr) {
            return static_cast<UIButton*>(found);
        }
    }
    return nullptr;
}

}  // namespace tw
