#pragma once
// The description of one boss: its clips, its hit timing, reach, damage and hit points.

#include "platform/assets/AssetRef.h"
#include "platform/assets/RecordLoader.h"

namespace tw {

class AnimationClip;
class TypeRegistry;

/// Boss Data: a designers' record, read-only once loaded. No defaults: every value comes from
/// the file.
class BossData {
public:
    BossData() = default;

    static void Reflect(TypeRegistry& registry);

    const AssetRef<AnimationClip>& BossAnimation_Idle() const { return _bossAnimationIdle; }
    const AssetRef<AnimationClip>& BossAnimation_Run() const { return _bossAnimationRun; }
    const AssetRef<AnimationClip>& BossAnimation_Fight() const { return _bossAnimationFight; }
    const AssetRef<AnimationClip>& BossAnimation_Death() const { return _bossAnimationDeath; }
    const AssetRef<AnimationClip>& BossAnimation_Win() const { return _bossAnimationWin; }
    float FightAnimHitMoment() const { return _fightAnimHitMoment; }
    float FightDistance() const { return _fightDistance; }
    int Damage() const { return _damage; }
    int Hp() const { return _hp; }

    int _hp = 0;

private:
    AssetRef<AnimationClip> _bossAnimationIdle;
    AssetRef<AnimationClip> _bossAnimationRun;
    AssetRef<AnimationClip> _bossAnimationFight;
    AssetRef<AnimationClip> _bossAnimationDeath;
    AssetRef<AnimationClip> _bossAnimationWin;
    float _fightAnimHitMoment = 0.0f;
    float _fightDistance = 0.0f;
    int _damage = 0;
};

template <>
struct AssetLoader<BossData> : RecordAssetLoader<BossData> {};

}  // namespace tw
