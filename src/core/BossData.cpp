/*
 * Tells the type registry which name in a boss record belongs to which member, and which limits
 * the numbers have.
 */
#include "core/BossData.h"

#include "platform/animation/AnimationClip.h"
#include "platform/assets/TypeRegistry.h"

namespace tw {

void BossData::Reflect(TypeRegistry& registry) {
    // Range and Min apply to the field just before them, so their place in the chain matters: 0.1
    // to 1.0 belongs to _fightAnimHitMoment.
    registry.AddRecord<BossData>("BossData")
        .Field("_bossAnimationIdle", &BossData::_bossAnimationIdle)
        .Field("_bossAnimationRun", &BossData::_bossAnimationRun)
        .Field("_bossAnimationFight", &BossData::_bossAnimationFight)
        .Field("_bossAnimationDeath", &BossData::_bossAnimationDeath)
        .Field("_bossAnimationWin", &BossData::_bossAnimationWin)
        .Field("_fightAnimHitMoment", &BossData::_fightAnimHitMoment)
        .Range(0.1, 1.0)
        .Field("_fightDistance", &BossData::_fightDistance)
        .Min(0.0)
        .Field("_damage", &BossData::_damage)
        .Min(0)
        .Field("_hp", &BossData::_hp)
        .Min(0);
}

}  // namespace tw
