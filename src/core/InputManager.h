#pragma once
// Turns the player's pointer drags into drag events of the hub.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class GameCore;

/// Every tick: a press remembers where the finger went down; while it is held, each horizontal
/// movement since the last event (or the press) raises one drag with the whole movement.
class InputManager final : public Behaviour {
public:
    void Initialize();
    void DeInitialize();
    void OnUpdate(float deltaTime);
    void OnDrag(Vec2 dragDirection);

protected:
    void OnDisable() override { DeInitialize(); }

private:
    Ref<GameCore> _gameCore;
    Vec2 _lastFingerPos{0.0f};
    bool _isSubscribed = false;
};

}  // namespace tw
