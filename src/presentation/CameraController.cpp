/*
 * Eases the main camera towards a target position plus an offset, both chosen by game events. The
 * handlers only switch the mode and the offset; LateUpdate does the moving, so a change of mode
 * shows as a glide and not as a jump, unless the step is a full one. Initialize must run first,
 * and DeInitialize undoes its subscriptions.
 */
#include "presentation/CameraController.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tw {

void CameraController::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<CameraController>("CameraController");
}

/* LIFECYCLE */

void CameraController::Initialize(const Vec3& gameOffset, const Vec3& fightOffset, float followSpeed) {
    _gameOffset = gameOffset;
    _fightOffset = fightOffset;
    _followSpeed = followSpeed;
    _targetOffset = gameOffset;
    // The camera is looked up only here. Without one the controller still tracks its mode, but
    // LateUpdate moves nothing.
    _camera = Camera::Main();
    if (!_camera) {
        Log::Warning("CameraController: the scene has no main camera to follow the crowd with", this);
    }
    GameEvents::OnLevelLoad.Subscribe(this, &CameraController::SetCamOnLevelLoad);
    GameEvents::OnCrowdFightStart.Subscribe(this, &CameraController::SetCamInCrowdFightMode);
    // Both kinds of fight share one handler. Game mode comes back with the end of a crowd fight or
    // with the next level load.
    GameEvents::OnBossFightStart.Subscribe(this, &CameraController::SetCamInCrowdFightMode);
    GameEvents::OnCrowdFightEnd.Subscribe(this, &CameraController::SetCamInGameMode);
}

void CameraController::DeInitialize() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &CameraController::SetCamOnLevelLoad);
    GameEvents::OnCrowdFightStart.Unsubscribe(this, &CameraController::SetCamInCrowdFightMode);
    GameEvents::OnBossFightStart.Unsubscribe(this, &CameraController::SetCamInCrowdFightMode);
    GameEvents::OnCrowdFightEnd.Unsubscribe(this, &CameraController::SetCamInGameMode);
}

/* HANDLERS */

void CameraController::SetCamOnLevelLoad(const Level& level) {
    _playerCrowd = level.PlayerCrowd();
    // A level can load while the camera is still in fight mode, so the mode is reset along with
    // the crowd.
    SetCamInGameMode();
}

void CameraController::SetCamInGameMode() {
    _isFightMode = false;
    _targetOffset = _gameOffset;
}

void CameraController::SetCamInCrowdFightMode() {
    // The fight is watched from the middle of the road, at the depth where the crowd met it.
    _targetPos.x = 0.0f;
    // This flag stops LateUpdate from refreshing _targetPos, which freezes y and z: a crowd last
    // followed at (2, 0, 40) leaves the target at (0, 0, 40).
    _isFightMode = true;
    _targetOffset = _fightOffset;
}

/* FOLLOWING */

void CameraController::LateUpdate() {
    const Crowd* crowd = _playerCrowd.Get();
    Camera* camera = _camera.Get();
    if (crowd == nullptr || crowd->MenCount() == 0 || camera == nullptr) {
        return;
    }
    if (!_isFightMode) {
        _targetPos = crowd->WorldPos();
    }
    // At 0.02 s per frame and a speed of 5, t is 0.1, so a camera 10 units from its goal moves 1
    // unit. The clamp keeps a long frame from overshooting.
    const float t = Math::Clamp01(Time::DeltaTime() * _followSpeed);
    const Vec3 goal = _targetPos + _targetOffset;
    SceneObject& cameraObject = camera->GetSceneObject();
    // p + 1 × (goal − p) is not always goal in floating point: a full step lands on it exactly.
    cameraObject.SetPosition(t >= 1.0f ? goal
                                       : cameraObject.Position() + t * (goal - cameraObject.Position()));
}

}  // namespace tw
