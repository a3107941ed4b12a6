#pragma once
// Death obstacles: animated hazards that kill the player's men standing in their zone.

#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <memory>

namespace tw {

class AnimationClip;
class Animator;
class AnimatorOverrideController;
class Crowd;
class TypeRegistry;

/// A hazard whose motion is a clip and whose kill zone is a box around a death point that moves
/// with the motion. While its kill process is active, every man of the player's crowd inside the
/// zone dies; once the whole crowd has passed, the obstacle stops for good.
class DeathObstacle final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize(Crowd* playerCrowd);
    /// The kill step of every tick.
    void KillAroundDeathPoint();
    /// Switched by the clip's events, when the designers bind them to the motion.
    void StartKillProcess() { _isKillingActive = true; }
    void EndKillProcess() { _isKillingActive = false; }

    bool IsInitialized() const { return _isInitialized; }
    bool IsKillingActive() const { return _isKillingActive; }
    const Vec3& ZoneSize() const { return _zoneSize; }
    SceneObject* DeathPoint() const { return _deathPoint.Get(); }
    const AssetRef<AnimationClip>& Clip() const { return _clip; }
    bool CheckPosInDeathArea(const Vec3& pos) const;

private:
    Vec3 _zoneSize{1.0f};
    Ref<SceneObject> _deathPoint;
    AssetRef<AnimationClip> _clip;
    std::shared_ptr<AnimatorOverrideController> _animOverrideCtrl;
    Ref<Animator> _animator;
    Ref<Crowd> _playerCrowd;
    Vec3 _halfZoneSize{0.5f};
    bool _isKillingActive = true;
    bool _isInitialized = false;
};

}  // namespace tw
