#include "platform/ui/UISystem.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tw {

UIButton* UISystem::PressedButton() const { return _pressed.Get(); }
namespace {

constexpr int PRIMARY_BUTTON = 0;

bool CatchesPointer(const SceneObject& object, const Vec2& point) {
    const UIRect* rect = object.GetBehaviour<UIRect>();
    if (rect == nullptr || !rect->Enabled() || !rect->ScreenRect().Contains(point)) {
        return false;
    }
    const UIButton* button = object.GetBehaviour<UIButton>();
    if (button != nullptr && button->Enabled()) {
        return true;
    }
    const UIImage* image = object.GetBehaviour<UIImage>();
    return image != nullptr && image->Enabled() && image->BlocksPointer();
}

// Depth-first in drawing order, so the last element hit is the topmost one. A canvas below the
// canvas is left out: it is tried on its own, by its own sort order.
void FindTopmost(const SceneObject& object, const Vec2& point, bool isCanvasRoot,
                 const SceneObject*& topmost) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (!isCanvasRoot && object.GetBehaviour<Canvas>() != nullptr) {
        return;
    }
    if (CatchesPointer(object, point)) {
        topmost = &object;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        FindTopmost(*object.Child(i), point, false, topmost);
    }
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

std::vector<Canvas*> CanvasesBottomToTop(Engine& engine) {
    std::vector<Canvas*> canvases = engine.PersistentScene().FindAll<Canvas>();
    const std::vector<Canvas*> active = engine.ActiveScene().FindAll<Canvas>();
    canvases.insert(canvases.end(), active.begin(), active.end());
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

}  // namespace

void UISystem::BeginFrame() {
    ClickTappedButtons();
    FollowPointer();
}

UIButton* UISystem::ButtonAt(const Vec2& point) const {
    const std::vector<Canvas*> canvases = CanvasesBottomToTop(Engine::Current());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const SceneObject& canvasObject = (*it)->GetSceneObject();
        const SceneObject* topmost = nullptr;
        FindTopmost(canvasObject, point, true, topmost);
        if (topmost == nullptr) {
            continue;
        }
        UIButton* button = OwningButton(*topmost, canvasObject);
        return button != nullptr && button->CanBeClicked() ? button : nullptr;
    }
    return nullptr;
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
    if (primary.down) {
        UIButton* button = ButtonAt(position);
        _pressed = button;
        if (button != nullptr) {
            input.ConsumePointer();
        }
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
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()}) {
        for (UIButton* button : scene->FindAll<UIButton>()) {
            if (button->CanBeClicked() && button->GetSceneObject().Name() == name) {
                return button;
            }
        }
    }
    return nullptr;
}

}  // namespace tw
