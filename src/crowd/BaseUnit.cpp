#include "crowd/BaseUnit.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

namespace tw {
namespace {
const char* const ACTION_SLOT = "Action";
const char* const PLAY_TRIGGER = "Play";
}  // namespace

void BaseUnit::Initialize(ClipArray animations, float hitDelay) {
    _hitDelay = hitDelay;
    _animations = std::move(animations);
    _animator = GetSceneObject().GetBehaviourInChildren<Animator>(true);
    if (_animOverrideCtrl != nullptr || !_animator) {
        return;
    }
    _animOverrideCtrl = AnimatorOverrideController::Over(_animator->RuntimeController());
    if (_animOverrideCtrl != nullptr) {
        _animator->SetRuntimeController(_animOverrideCtrl);
    }
}

void BaseUnit::PlayAnim(AnimationType animType, bool onRandomFrame) {
    Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(animType);
    // A unit asked for a clip it was not given keeps showing what it shows.
    if (index < _animations.size() && _animations[index] && _animOverrideCtrl != nullptr) {
        const AssetRef<AnimationClip>& clip = _animations[index];
        _animOverrideCtrl->Set(ACTION_SLOT, clip);
        animator->SetTrigger(PLAY_TRIGGER);
        // The clip's length in seconds serves as the normalised time: on a looping state the
        // animation starts at a random phase.
        const float t = onRandomFrame ? Random::Range(0.0f, clip->Length()) : 0.0f;
        animator->Play(animator->CurrentState(0).fullPathHash, 0, t);
    }
    if (animType == AnimationType::Fight) {
        _hitTime = 0.0f;
        _isReadyToHit = false;
    }
}

bool BaseUnit::TryHit(float deltaTime) {
    _hitTime += deltaTime;
    if (_isReadyToHit) {
        if (_hitTime >= _hitDelay) {
            _isReadyToHit = false;
            return true;
        }
        return false;
    }
    if (_hitTime >= 0.1f) {
        _hitTime = 0.0f;
        _isReadyToHit = true;
    }
    return false;
}

}  // namespace tw
