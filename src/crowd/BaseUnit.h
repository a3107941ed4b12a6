#pragma once
// Units: the animated fighters on the road, men and bosses alike.

#include "crowd/AnimationType.h"
#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace tw {

class AnimationClip;
class Animator;
class AnimatorOverrideController;

/// A unit plays any of its clips through one overridable animator state (the placeholder slot
/// "Action", entered by the trigger "Play") and keeps the hit timer that decides when it lands
/// a blow.
class BaseUnit : public Behaviour {
public:
    using ClipArray = std::vector<AssetRef<AnimationClip>>;

    /// Takes the clips (indexed by AnimationType) and the hit delay, finds the animator and,
    /// the first time only, installs an override table of its own over the animator's controller.
    void Initialize(ClipArray animations, float hitDelay);
    /// Plays the clip of `animType`, from the start or from a random point of it.
    void PlayAnim(AnimationType animType, bool onRandomFrame);
    /// Advances the hit timer; true when the unit lands a blow now.
    bool TryHit(float deltaTime);

    /* STATE, for tests and debugging */
    float HitTime() const { return _hitTime; }
    float HitDelay() const { return _hitDelay; }
    bool IsReadyToHit() const { return _isReadyToHit; }
    bool HasOverrideTable() const { return _animOverrideCtrl != nullptr; }

private:
    std::shared_ptr<AnimatorOverrideController> _animOverrideCtrl;
    ClipArray _animations;
    Ref<Animator> _animator;
    float _hitTime = 0.0f;
    float _hitDelay = 0.0f;
    bool _isReadyToHit = false;
};

}  // namespace tw
