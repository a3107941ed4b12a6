/*
 * Polls the primary pointer on each hub tick and raises its movement as drags.
 */
#include "core/InputManager.h"

#include "core/GameEvents.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace tw {
namespace {
constexpr int PRIMARY_BUTTON = 0;
}

void InputManager::Initialize() {
    // The flag prevents a second entry, which would run OnUpdate twice per tick.
    if (!_isSubscribed) {
        GameEvents::OnGameUpdate.Subscribe(this, &InputManager::OnUpdate);
        _isSubscribed = true;
    }
}

void InputManager::DeInitialize() {
    if (_isSubscribed) {
        GameEvents::OnGameUpdate.Unsubscribe(this, &InputManager::OnUpdate);
        _isSubscribed = false;
    }
}

void InputManager::OnUpdate(float /*deltaTime*/) {
    const Input& input = Engine::Current().GetInput();
    if (input.GetPointerDown(PRIMARY_BUTTON)) {
        _lastFingerPos = input.PointerPosition();
    }
    if (!input.GetPointer(PRIMARY_BUTTON)) {
        return;
    }
    const Vec2 position = input.PointerPosition();
    // After a press at (100, 200), moving to (100, 230) raises nothing and keeps the old position;
    // moving on to (110, 240) then raises (10, 40).
    const Vec2 delta = position - _lastFingerPos;
    if (delta.x == 0.0f) {
        return;  // vertical movement accumulates until the next horizontal one
    }
    OnDrag(delta);
    _lastFingerPos = position;
}

void InputManager::OnDrag(Vec2 dragDirection) { GameEvents::Drag(dragDirection); }

}  // namespace tw
