/*
 * Plays the hazard's clip and, on each kill step, injures the crowd's men found inside a box
 * centred on the death point. Initialize must run first: it halves the zone size for the box test
 * and sets the flag that lets the kill step act. StartKillProcess and EndKillProcess switch a
 * second flag, and a kill needs both. The point's position is read anew at each step, so the box
 * follows the point wherever it moves.
 */
#include "level/DeathObstacle.h"

#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void DeathObstacle::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<DeathObstacle>("DeathObstacle")
        .Field("_zoneSize", &DeathObstacle::_zoneSize)
        .Alias("_size")
        .Field("_deathPoint", &DeathObstacle::_deathPoint)
        .Field("_clip", &DeathObstacle::_clip)
        .Operation("StartKillProcess", &DeathObstacle::StartKillProcess)
        .Operation("EndKillProcess", &DeathObstacle::EndKillProcess);
}

void DeathObstacle::Initialize(Crowd* playerCrowd) {
    _playerCrowd = playerCrowd;
    _halfZoneSize = _zoneSize * 0.5f;
    _animator = GetSceneObject().GetBehaviourInChildren<Animator>();
    if (!_deathPoint) {
        Log::Error("<color=red>DeathObstacle is missing _deathPoint reference</color>", &GetSceneObject());
        return;
    }
    Animator* animator = _animator.Get();
    if (animator != nullptr) {
        animator->SetPoseReadByRules(true);  // the kill zone rides on the animated bones
    }
    // An override controller that already exists means an earlier call got this far, so a repeated
    // call does not revive an obstacle the crowd has passed. Without a clip or an animator the
    // kill step stays switched off.
    if (_animOverrideCtrl != nullptr || !_clip || animator == nullptr) {
        return;
    }
    _animOverrideCtrl = AnimatorOverrideController::Over(animator->RuntimeController());
    if (_animOverrideCtrl == nullptr) {
        return;
    }
    animator->SetRuntimeController(_animOverrideCtrl);
    _animOverrideCtrl->Set("Action", _clip);
    animator->SetTrigger("Play");
    // The start argument is drawn for each obstacle, so those sharing a clip need not move in
    // step.
    animator->Play(animator->CurrentState(0).fullPathHash, 0, Random::Range(0.0f, _clip->Length()));
    _isInitialized = true;
}

bool DeathObstacle::CheckPosInDeathArea(const Vec3& pos) const {
    const SceneObject* point = _deathPoint.Get();
    if (point == nullptr) {
        return false;
    }
    const Vec3 c = point->Position();
    const Vec3& h = _halfZoneSize;
    // Strictly inside on every axis: a man on a face of the box is outside.
    return pos.x > c.x - h.x && pos.x < c.x + h.x && pos.y > c.y - h.y && pos.y < c.y + h.y && pos.z > c.z - h.z &&
           pos.z < c.z + h.z;
}

void DeathObstacle::KillAroundDeathPoint() {
    Crowd* crowd = _playerCrowd.Get();
    const SceneObject* point = _deathPoint.Get();
    if (!_isInitialized || !_isKillingActive || crowd == nullptr || point == nullptr) {
        return;
    }
    const Vec3 c = point->Position();
    // With the point at z 10 and a zone 2 deep, no man is tested until the forward man reaches z
    // 9.
    if (crowd->ForwardManWorldPos().z < c.z - _halfZoneSize.z) {
        return;  // the crowd is still short of the zone
    }
    for (Man* man : crowd->Men()) {
        if (CheckPosInDeathArea(man->GetSceneObject().Position())) {
            crowd->InjureMan(*man);
        }
    }
    crowd->KillInjuredMen(false);
    // In the same example the back man must be beyond z 11; at exactly 11 the obstacle stays
    // active.
    if (crowd->BackManWorldPos().z > c.z + _halfZoneSize.z) {
        _isInitialized = false;  // the whole crowd has passed
        crowd->RefreshMenPositioning();
    }
}

}  // namespace tw
