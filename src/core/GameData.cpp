/*
 * Describes GameData to the type registry, so that the loader can fill its fields by name and keep
 * its numbers within limits. The defaults for these fields stand in the header.
 */
#include "core/GameData.h"

#include "core/BossData.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "level/Level.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/render/ParticleEffect.h"
#include "presentation/UIMessage.h"

namespace tw {
namespace {

// Shared ceiling of the crowd, man, rotation and camera speeds; changing it moves all four limits
// together.
constexpr double MOST_SPEED = 1000.0;

}  // namespace

// Being a static member lets it take pointers to private fields. The strings are the names the
// registry knows the fields by, separate from the C++ identifiers, so renaming a member leaves its
// string as it was, while changing a string changes which stored value is found.
void GameData::Reflect(TypeRegistry& registry) {
    // A Range, Min or Alias belongs to the Field just before it, so a Field inserted between the
    // two would take over the limit. A stored _playerCrowdSpeed of 0 becomes 0.1 and one of 1500
    // becomes 1000, whereas _cameraSpeed may stay at 0. Both distances have a floor of 0.01, which
    // keeps them above zero. _levelStartSFX can also be read under the name _manStepSFX.
    registry.AddRecord<GameData>("GameData")
        .Field("_bossData", &GameData::_bossData)
        .Field("Pause", &GameData::Pause)
        .Field("EnemyPowerByIndex", &GameData::EnemyPowerByIndex)
        .Field("_bloodColors", &GameData::_bloodColors)
        .Field("_manAnimation_Idle", &GameData::_manAnimation_Idle)
        .Field("_characterPrefabs", &GameData::_characterPrefabs)
        .Field("_manAnimation_Run", &GameData::_manAnimation_Run)
        .Field("_manAnimation_Fight", &GameData::_manAnimation_Fight)
        .Field("_manAnimation_Win", &GameData::_manAnimation_Win)
        .Field("_enemyCharacterPrefabs", &GameData::_enemyCharacterPrefabs)
        .Field("_playerManPrefab", &GameData::_playerManPrefab)
        .Field("_enemyManPrefab", &GameData::_enemyManPrefab)
        .Field("_menCountLabelPrefab", &GameData::_menCountLabelPrefab)
        // Speeds above MOST_SPEED cross a whole level in one frame: no designer means them.
        .Field("_playerCrowdSpeed", &GameData::_playerCrowdSpeed)
        .Range(0.1, MOST_SPEED)
        .Field("_manSpeed", &GameData::_manSpeed)
        .Range(0.1, MOST_SPEED)
        .Field("_manRotSpeed", &GameData::_manRotSpeed)
        .Range(0.1, MOST_SPEED)
        .Field("_killReward", &GameData::_killReward)
        .Min(0)
        .Field("_levelPrefabs", &GameData::_levelPrefabs)
        .Field("_cameraGameOffset", &GameData::_cameraGameOffset)
        .Field("_cameraFightOffset", &GameData::_cameraFightOffset)
        .Field("_cameraSpeed", &GameData::_cameraSpeed)
        .Range(0.0, MOST_SPEED)
        .Field("_positiveColor", &GameData::_positiveColor)
        .Field("_negativeColor", &GameData::_negativeColor)
        .Field("_fightDeathDist", &GameData::_fightDeathDist)
        .Min(0.01)
        .Field("_metCrowdDist", &GameData::_metCrowdDist)
        .Min(0.01)
        .Field("_manFightSpeedModifier", &GameData::_manFightSpeedModifier)
        .Range(0.1, 2.0)
        .Field("_manHitMoment", &GameData::_manHitMoment)
        .Range(0.0, 1.0)
        .Field("_killEffectPrefab", &GameData::_killEffectPrefab)
        .Field("_soundEffectPrefab", &GameData::_soundEffectPrefab)
        .Field("_killFxColorRandomizer", &GameData::_killFxColorRandomizer)
        .Range(0.0, 1.0)
        .Field("_fxLifeDuration", &GameData::_fxLifeDuration)
        .Min(0.0)
        .Field("_uiPrefab", &GameData::_uiPrefab)
        .Field("_oneButtonMessage", &GameData::_oneButtonMessage)
        .Field("_showMessageDuration", &GameData::_showMessageDuration)
        .Range(0.1, 5.0)
        .Field("_levelStartSFX", &GameData::_levelStartSFX)
        .Alias("_manStepSFX")
        .Field("_finishSFX", &GameData::_finishSFX)
        .Field("_manDeathSFX", &GameData::_manDeathSFX)
        .Field("_fightStartSFX", &GameData::_fightStartSFX)
        .Field("_gatesSFX", &GameData::_gatesSFX)
        .Field("_buttonSFX", &GameData::_buttonSFX);
}

}  // namespace tw
