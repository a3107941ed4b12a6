#include "core/BossData.h"

#include "platform/animation/AnimationClip.h"
#include "platform/assets/TypeRegistry.h"

namespace tw {

void BossData::Reflect(TypeRegistry& registry) {
    registry.AddRecord<BossData>("BossData")
        .Field("_bossAnimationIdle", &BossData::_bossAnimationIdle)
        .Field("_bossAnimationRun", &BossData::_bossAnimationRun)
        .Field("_bossAnimationFight", &BossData::_bossAnimationFight)
        .Field("_bossAnimationDeath", &BossData::_bossAnimationDeath)
        .Field("_bossAnimationWin", &BossData::_bossAnimationWin)
        .Field("_fightAnimHitMoment", &BossData::_fightAnimHitMoment)
        .Range(0.1, 1.0)
        .Field("_fightDistance", &BossData::_fightDistance)
        .Field("_damage", &BossData::_damage)
        .Field("_hp", &BossData::_hp);
}

}  // namespace tw
