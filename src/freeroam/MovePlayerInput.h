#pragma once
// Reads the named input axes every frame and feeds the free-roam mover and its camera.

#include "platform/input/Key.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class CharacterMover;
class PlayerCamera;
class TypeRegistry;

/// On the character: gathers the movement axes, the run key, the jump button, the camera's aim point
/// and the pointer and scroll axes, then hands them to the mover on its object and to the camera (by
/// default the main camera's). Either may be missing; the other is still fed.
class MovePlayerInput final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void BindMover(CharacterMover* mover);
    PlayerCamera* Camera() const { return m_Camera.Get(); }
    CharacterMover* Mover() const { return m_Mover.Get(); }
    void SetCamera(PlayerCamera* camera);

    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::string m_JumpButton = "Jump";
    Key m_RunKey = Key::LeftShift;
    std::string m_MouseX = "Mouse X";
    std::string m_MouseY = "Mouse Y";
    std::string m_MouseScroll = "Mouse ScrollWheel";

protected:
    void Awake() override;
    void Update() override;

private:
    void GatherInput();
    void SetInput();

    Ref<PlayerCamera> m_Camera;
    Ref<CharacterMover> m_Mover;
    Vec2 m_Axis{0.0f};
    bool m_IsRun = false;
    bool m_IsJump = false;
    Vec3 m_Target{0.0f};
    Vec2 m_MouseDelta{0.0f};
    float m_Scroll = 0.0f;
};

}  // namespace tw
