/*
 * Holds a boss's hit points and plays its clips as the fight goes on. Initialize reads the Boss
 * Data, creates the label and subscribes to the fight events, which StartFight and StopFight
 * answer. Damage arrives through ApplyDamage, which stores the new value and passes it on to the
 * label.
 */
#include "fight/Boss.h"

#include "core/BossData.h"
#include "core/GameEvents.h"
#include "fight/BossHpLabel.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <limits>

namespace tw {

void Boss::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Boss>("Boss")
        .Field("_bossData", &Boss::_bossData)
        .Field("_bossHpLabelPrefab", &Boss::_bossHpLabelPrefab);
}

BossHpLabel* Boss::HpLabel() const { return _bossHpLabel.Get(); }

// Without Boss Data both values fall back to 0, and FightController then puts the fight anchor
// right at the boss.
int Boss::Damage() const { return _bossData ? _bossData->Damage() : 0; }
float Boss::FightDistance() const { return _bossData ? _bossData->FightDistance() : 0.0f; }

void Boss::Initialize() {
    const BossData* data = _bossData.Get();
    if (data == nullptr) {
        Log::Error("The boss has no Boss Data", this);
    }
    _currentHp = data != nullptr ? data->Hp() : 0;
    _bossHpLabel = Instantiate(_bossHpLabelPrefab, GetSceneObject().Position() + Vec3(0.0f, 2.5f, 0.0f),
                               Math::Identity(), &GetSceneObject());
    if (BossHpLabel* label = _bossHpLabel.Get()) {
        label->Initialize();
        label->SetHp(_currentHp);
    }
    ClipArray clips;
    float hitDelay = 0.0f;
    if (data != nullptr) {
        // The clips carry no key, so their place in this list is what tells them apart.
        clips = {data->BossAnimation_Idle(), data->BossAnimation_Run(), data->BossAnimation_Fight(),
                 data->BossAnimation_Win(), data->BossAnimation_Death()};
        const AssetRef<AnimationClip>& fight = data->BossAnimation_Fight();
        // A 1.2 s clip with a hit moment of 0.5 gives a delay of 0.6 s; a missing clip gives 0.
        hitDelay = (fight ? fight->Length() : 0.0f) * data->FightAnimHitMoment();
    }
    // Keeps the starting value, since damage lowers _currentHp alone.
    _hp = _currentHp;
    // The flag keeps a repeated Initialize from subscribing twice, and lets OnDestroy follow an
    // explicit DeInitialize harmlessly.
    if (!_isSubscribed) {
        GameEvents::OnBossFightStart.Subscribe(this, &Boss::StartFight);
        GameEvents::OnBossFightEnd.Subscribe(this, &Boss::StopFight);
        _isSubscribed = true;
    }
    BaseUnit::Initialize(std::move(clips), hitDelay);
    // Until the fight starts the boss idles rather than standing frozen; the hit timer is untouched.
    PlayAnim(AnimationType::Idle, true);
}

void Boss::DeInitialize() {
    if (_isSubscribed) {
        GameEvents::OnBossFightStart.Unsubscribe(this, &Boss::StartFight);
        GameEvents::OnBossFightEnd.Unsubscribe(this, &Boss::StopFight);
        _isSubscribed = false;
    }
}

void Boss::OnDestroy() { DeInitialize(); }

void Boss::StartFight() { PlayAnim(AnimationType::Fight, true); }

void Boss::StopFight(bool isPlayerWin) { PlayAnim(isPlayerWin ? AnimationType::Death : AnimationType::Win, false); }

void Boss::RefreshLabel() {
    if (BossHpLabel* label = _bossHpLabel.Get()) {
        label->SetHp(_currentHp);
    }
}

int Boss::ApplyDamage(int amount) {
    // Wide arithmetic: any designer's hit points and damage stay defined.
    const long long left = static_cast<long long>(_currentHp) - amount;
    // With 3 hit points, a blow of 5 leaves -2, stored as 0. The upper bound matters for a
    // negative amount, which raises the value.
    _currentHp = static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
    RefreshLabel();
    return _currentHp;
}

int Boss::GetDamage() {
    _currentHp -= 1;
    RefreshLabel();
    return _currentHp;
}

}  // namespace tw
