/*
 * Stores the scene's settings as plain values, asset references and template references, and hands
 * them out through const accessors. The managers share one record: GameCore passes some of them
 * single values and others the reference to the whole record. Each number with a limit in Reflect
 * starts at a default inside that limit, so an unloaded record already obeys the same rules as a
 * loaded one.
 */
#pragma once
// The configuration of the gameplay scene: every tuning value and template the managers use.

#include "platform/assets/AssetRef.h"
#include "platform/assets/RecordLoader.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace tw {

// Declarations are enough for the references below, which keeps the crowd, level and presentation
// headers out of every file that includes this one. GameData.cpp includes the full definitions
// before it registers the fields.
class AnimationClip;
class AudioSource;
class BossData;
class Level;
class Man;
class MenCountLabel;
class ParticleEffect;
class SoundClip;
class TypeRegistry;
class UIMessage;

/// Game Data: the designers' record of templates, clips, speeds, colours and sounds, read-only
/// once loaded. Numbers outside their allowed ranges are clamped on load with a warning.
class GameData {
public:
    // Gives the numbers their in-class defaults and leaves lists such as _bloodColors empty until
    // a load fills them.
    GameData() = default;

    static void Reflect(TypeRegistry& registry);

    /* BLOOD COLORS */
    const std::vector<Rgba>& BloodColors() const { return _bloodColors; }

    /* MEN ANIMATIONS */
    const AssetRef<AnimationClip>& ManAnimation_Idle() const { return _manAnimation_Idle; }
    // Refers to the record's own list, so it must not be kept longer than the record. The list can
    // be empty: check its size before picking an entry.
    const std::vector<TemplateRef<Man>>& CharacterPrefabs() const { return _characterPrefabs; }
    const AssetRef<AnimationClip>& ManAnimation_Run() const { return _manAnimation_Run; }
    const AssetRef<AnimationClip>& ManAnimation_Fight() const { return _manAnimation_Fight; }
    const AssetRef<AnimationClip>& ManAnimation_Win() const { return _manAnimation_Win; }

    /* ENEMY CHARACTERS */
    const std::vector<TemplateRef<Man>>& EnemyCharacterPrefabs() const { return _enemyCharacterPrefabs; }

    /* CROWD PARAMETERS */
    const TemplateRef<Man>& PlayerManPrefab() const { return _playerManPrefab; }
    const TemplateRef<Man>& EnemyManPrefab() const { return _enemyManPrefab; }
    const TemplateRef<MenCountLabel>& MenCountLabelPrefab() const { return _menCountLabelPrefab; }
    float PlayerCrowdSpeed() const { return _playerCrowdSpeed; }
    float ManSpeed() const { return _manSpeed; }
    float ManRotSpeed() const { return _manRotSpeed; }

    /* GAME PARAMETERS */
    int KillReward() const { return _killReward; }
    // The same list is also a public member, and editing that can invalidate iterators taken from
    // here.
    const std::vector<TemplateRef<Level>>& LevelPrefabs() const { return _levelPrefabs; }
    const Vec3& CameraGameOffset() const { return _cameraGameOffset; }
    const Vec3& CameraFightOffset() const { return _cameraFightOffset; }
    float CameraSpeed() const { return _cameraSpeed; }

    /* GATES PARAMETERS */
    const Rgba& PositiveColor() const { return _positiveColor; }
    const Rgba& NegativeColor() const { return _negativeColor; }

    /* FIGHT PARAMETERS */
    float FightDeathDist() const { return _fightDeathDist; }
    float MetCrowdDist() const { return _metCrowdDist; }
    float ManFightSpeedModifier() const { return _manFightSpeedModifier; }
    float ManHitMoment() const { return _manHitMoment; }

    /* FX PARAMETERS */
    const TemplateRef<ParticleEffect>& KillEffectPrefab() const { return _killEffectPrefab; }
    const TemplateRef<AudioSource>& SoundEffectPrefab() const { return _soundEffectPrefab; }
    float KillFxColorRandomizer() const { return _killFxColorRandomizer; }
    float FxLifeDuration() const { return _fxLifeDuration; }

    /* UI PARAMETERS */
    const TemplateRef<SceneObject>& UIPrefab() const { return _uiPrefab; }
    const TemplateRef<UIMessage>& OneButtonMessage() const { return _oneButtonMessage; }
    float ShowMessageDuration() const { return _showMessageDuration; }

    /* SOUNDS */
    const AssetRef<SoundClip>& LevelStartSFX() const { return _levelStartSFX; }
    const AssetRef<SoundClip>& FinishSFX() const { return _finishSFX; }
    const AssetRef<SoundClip>& ManDeathSFX() const { return _manDeathSFX; }
    const AssetRef<SoundClip>& FightStartSFX() const { return _fightStartSFX; }
    const AssetRef<SoundClip>& GatesSFX() const { return _gatesSFX; }
    const AssetRef<SoundClip>& ButtonSFX() const { return _buttonSFX; }

    // The accessor has the same name as the class and hides it in this scope, so the type has to
    // be written as tw::BossData.
    const AssetRef<tw::BossData>& BossData() const { return _bossData; }

    /// The name of the scene object that carries the gameplay pause button.
    std::string Pause;
    // By default index i holds i + 1: index 0 gives 1 and index 7 gives 8. Reflect limits neither
    // the length nor the entries, so bound an index by size(), not by 8.
    std::vector<int> EnemyPowerByIndex{1, 2, 3, 4, 5, 6, 7, 8};
    /// Also public, as the level list is edited in place by the designers' tools.
    std::vector<TemplateRef<Level>> _levelPrefabs;

private:
    AssetRef<tw::BossData> _bossData;
    std::vector<Rgba> _bloodColors;
    AssetRef<AnimationClip> _manAnimation_Idle;
    std::vector<TemplateRef<Man>> _characterPrefabs;
    AssetRef<AnimationClip> _manAnimation_Run;
    AssetRef<AnimationClip> _manAnimation_Fight;
    AssetRef<AnimationClip> _manAnimation_Win;
    std::vector<TemplateRef<Man>> _enemyCharacterPrefabs;
    TemplateRef<Man> _playerManPrefab;
    TemplateRef<Man> _enemyManPrefab;
    TemplateRef<MenCountLabel> _menCountLabelPrefab;
    float _playerCrowdSpeed = 5.0f;
    float _manSpeed = 5.0f;
    float _manRotSpeed = 5.0f;
    // Has a floor of 0 but no ceiling, so totals built from it in an int can overflow if the
    // loaded value is very large.
    int _killReward = 1;
    // Both camera offsets start one unit along negative z, and load without limits.
    Vec3 _cameraGameOffset{0.0f, 0.0f, -1.0f};
    Vec3 _cameraFightOffset{0.0f, 0.0f, -1.0f};
    float _cameraSpeed = 5.0f;
    Rgba _positiveColor;
    Rgba _negativeColor;
    float _fightDeathDist = 0.5f;
    float _metCrowdDist = 0.5f;
    float _manFightSpeedModifier = 0.5f;
    // Stays between 0 and 1 on load; the default is the low end.
    float _manHitMoment = 0.0f;
    TemplateRef<ParticleEffect> _killEffectPrefab;
    TemplateRef<AudioSource> _soundEffectPrefab;
    float _killFxColorRandomizer = 0.5f;
    // Zero is both the default and an allowed value, so code that divides by it must handle that
    // case.
    float _fxLifeDuration = 0.0f;
    TemplateRef<SceneObject> _uiPrefab;
    TemplateRef<UIMessage> _oneButtonMessage;
    // Unlike the effect duration, it cannot load as zero: its range is 0.1 to 5.
    float _showMessageDuration = 0.5f;
    AssetRef<SoundClip> _levelStartSFX;
    AssetRef<SoundClip> _finishSFX;
    AssetRef<SoundClip> _manDeathSFX;
    AssetRef<SoundClip> _fightStartSFX;
    AssetRef<SoundClip> _gatesSFX;
    AssetRef<SoundClip> _buttonSFX;
};

// Has AssetLoader treat GameData as a reflected record. The specialisation must be visible before
// anything instantiates AssetLoader<GameData>, so it sits beside the class.
template <>
struct AssetLoader<GameData> : RecordAssetLoader<GameData> {};

}  // namespace tw
