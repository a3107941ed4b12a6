/*
 * Samples the named axes, the run key and the jump button into fields, then passes those fields to
 * the mover and the camera. The aim point runs in a loop: the camera's point goes to the mover as
 * its target, and the pointer movement goes back to the camera to shift later aim points. Both
 * receivers are tested for null at each use, so losing one does not stop the other.
 */
#include "freeroam/MovePlayerInput.h"

#include "freeroam/CharacterMover.h"
#include "freeroam/PlayerCamera.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCodec.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void MovePlayerInput::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<MovePlayerInput>("MovePlayerInput")
        .Field("m_HorizontalAxis", &MovePlayerInput::m_HorizontalAxis)
        .Field("m_VerticalAxis", &MovePlayerInput::m_VerticalAxis)
        .Field("m_JumpButton", &MovePlayerInput::m_JumpButton)
        .Field("m_RunKey", &MovePlayerInput::m_RunKey)
        .Field("m_Camera", &MovePlayerInput::m_Camera)
        .Field("m_MouseX", &MovePlayerInput::m_MouseX)
        .Field("m_MouseY", &MovePlayerInput::m_MouseY)
        .Field("m_MouseScroll", &MovePlayerInput::m_MouseScroll);
}

void MovePlayerInput::Awake() {
    m_Mover = Ref<CharacterMover>(GetSceneObject().GetBehaviour<CharacterMover>());
    // A camera already assigned through the field or SetCamera is kept; the main camera is only
    // the fallback.
    if (!m_Camera) {
        const tw::Camera* main = tw::Camera::Main();
        m_Camera = Ref<PlayerCamera>(main != nullptr ? main->GetSceneObject().GetBehaviour<PlayerCamera>()
                                                     : nullptr);
    }
    // Runs for an assigned camera as well as a found one. Without a player, ThirdPersonCamera
    // would orbit the world origin instead of this object.
    if (PlayerCamera* camera = m_Camera.Get()) {
        camera->SetPlayer(&GetSceneObject());
    }
}

void MovePlayerInput::BindMover(CharacterMover* mover) {
    m_Mover = Ref<CharacterMover>(mover);
}

// Null is accepted: the mover's target then becomes the world origin and no camera is fed.
void MovePlayerInput::SetCamera(PlayerCamera* camera) {
    m_Camera = Ref<PlayerCamera>(camera);
    if (camera != nullptr) {
        camera->SetPlayer(&GetSceneObject());
    }
}

void MovePlayerInput::Update() {
    GatherInput();
    SetInput();
}

void MovePlayerInput::GatherInput() {
    const Input& input = Engine::Current().GetInput();
    m_Axis = Vec2(input.GetAxis(m_HorizontalAxis), input.GetAxis(m_VerticalAxis));
    m_IsRun = input.GetKey(m_RunKey);
    m_IsJump = input.GetButton(m_JumpButton);
    const PlayerCamera* camera = m_Camera.Get();
    // Read before SetInput hands over this frame's pointer movement, so the mover gets the aim
    // point of the camera's latest placement.
    m_Target = camera != nullptr ? camera->Target() : Vec3(0.0f);
    m_MouseDelta = Vec2(input.GetAxis(m_MouseX), input.GetAxis(m_MouseY));
    m_Scroll = input.GetAxis(m_MouseScroll);
}

void MovePlayerInput::SetInput() {
    if (CharacterMover* mover = m_Mover.Get()) {
        mover->SetInput(m_Axis, m_Target, m_IsRun, m_IsJump);
    }
    if (PlayerCamera* camera = m_Camera.Get()) {
        camera->SetInput(m_MouseDelta, m_Scroll);
    }
}

}  // namespace tw
