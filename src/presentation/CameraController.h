#pragma once
// The follow camera of the gameplay scene.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class Camera;
class Crowd;
class Level;
class TypeRegistry;

/// Moves the main camera after the player's crowd once every frame's updates are done: in game mode
/// it follows the crowd's first man with the game offset; in fight mode it closes in on the fight
/// offset around a point frozen when the fight started and pulled to the middle of the road (x = 0).
///
/// Each frame closes the fraction t = frame time × follow speed (at most 1) of the remaining distance,
/// so a larger speed follows more tightly and t ≥ 1 lands exactly on the goal. It only ever moves the
/// camera; the rotation is the scene's. With no player crowd, or an empty one, the camera stays put.
class CameraController final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /* LIFECYCLE */
    /// Takes the main camera and listens to level loads and to fight starts and ends.
    void Initialize(const Vec3& gameOffset, const Vec3& fightOffset, float followSpeed);
    void DeInitialize();

    /* STATE */
    bool IsFightMode() const { return _isFightMode; }
    const Vec3& TargetPos() const { return _targetPos; }
    const Vec3& TargetOffset() const { return _targetOffset; }

protected:
    void LateUpdate() override;

private:
    /* HANDLERS */
    void SetCamOnLevelLoad(const Level& level);
    void SetCamInGameMode();
    void SetCamInCrowdFightMode();

    Ref<Crowd> _playerCrowd;
    Ref<Camera> _camera;
    Vec3 _targetPos{0.0f};
    Vec3 _targetOffset{0.0f};
    Vec3 _gameOffset{0.0f};
    Vec3 _fightOffset{0.0f};
    float _followSpeed = 0.0f;  // 1/s
    bool _isFightMode = false;
};

}  // namespace tw
