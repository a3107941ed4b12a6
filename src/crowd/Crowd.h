#pragma once
// A crowd: one group of men, the player's or an enemy's.

#include "crowd/AnimationType.h"
#include "crowd/BaseUnit.h"
#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <vector>

namespace tw {

class GameData;
class Man;
class MenCountLabel;
class TypeRegistry;

/// Owns one group of men: spawns them from a man template into the hexagonal slots, makes them
/// play one animation, marks and kills them in batches, reports every death, keeps the count
/// label up to date and, for the player's crowd, declares the game lost when the last man dies.
/// A crowd never holds more men than the formation has slots.
class Crowd final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /* SET-UP */
    /// For an enemy crowd: its template is the enemy character of its own index.
    void InitializeEnemyCharacter(const GameData& gameData);
    void Initialize(const TemplateRef<Man>& manPrefab, float manHitDelay, BaseUnit::ClipArray normalAnimations,
                    const TemplateRef<MenCountLabel>& countLabelPrefab,
                    const std::vector<TemplateRef<Man>>* enemyPrefabs);
    void DeInitialize();
    void SetEnemyCharacterIndex(int index) { _enemyCharacterIndex = index; }
    void SetAsPlayerCrowd() { _isPlayerCrowd = true; }

    /* CHANGING THE MEN */
    /// A gate's value: positive spawns that many men, zero or negative kills that many.
    void ChangeMenCount(int value);
    void SpawnMen(int count, bool spawnOnTargetPos);
    void SpawnExactMenAtPositions(int count, const std::vector<Vec3>& positions);
    /// Marks a man of this crowd to die in the next batch kill; a man already marked stays marked once.
    void InjureMan(Man& injuredMan);
    void KillSomeMen(int count);
    void KillInjuredMen(bool autoPosRefresh);
    /// The men vanish without death events; men marked to die go with them.
    void ClearAllMen();

    /* POSITIONS AND ANIMATION */
    /// Every man takes his hexagonal slot; the forward and back slots are recomputed.
    void RefreshMenPositioning();
    /// Man i takes `positions[i]`, for as many men as there are positions.
    void RefreshMenPositioning(const std::vector<Vec3>& positions);
    void SetAnimation(AnimationType animationType);

    /* CHARACTER */
    void ChangeManPrefab(const TemplateRef<Man>& newManPrefab, const GameData* gameData, int characterIndex);
    const TemplateRef<Man>& GetCurrentManPrefab() const { return _playerManPrefabObject; }
    int GetCurrentCharacterIndex(const std::vector<TemplateRef<Man>>& characterPrefabs) const;
    int GetCurrentCharacterPower() const { return _enemyCharacterIndex + 1; }
    /// The characters this crowd may switch to on its road: men of theirs are kept made ahead.
    void StockCharacters(std::vector<TemplateRef<Man>> characters);

    /* PROPERTIES */
    int EnemyCharacterIndex() const { return _enemyCharacterIndex; }
    bool IsPlayerCrowd() const { return _isPlayerCrowd; }
    bool IsInitialized() const { return _isInitialized; }
    int MenCount() const { return static_cast<int>(_men.size()); }
    int MenStartCount() const { return _startCount; }
    const std::vector<Man*>& Men() const { return _men; }
    Vec3 WorldPos() const;
    Vec3 ForwardManWorldPos() const { return WorldPos() + _forwardManLocalPos; }
    Vec3 BackManWorldPos() const { return WorldPos() + _backManLocalPos; }
    const Vec3& ForwardManLocalPos() const { return _forwardManLocalPos; }
    const Vec3& BackManLocalPos() const { return _backManLocalPos; }
    MenCountLabel* GetMenCountLabel() const;
    const Rgba& BloodColor() const { return _bloodColor; }
    AnimationType CurrentMenAnimation() const { return _currentMenAnimation; }
    int InjuredCount() const { return static_cast<int>(_injuredMen.size()); }

    /// Spread of the men spawned at initialisation: each stands at his slot times this factor.
    float spacingMultiplier = 3.0f;

protected:
    void OnDestroy() override;

private:
    Man* SpawnOne(const Vec3& worldPosition, bool removeUserInterfaces);
    bool PrefabHasCanvas();
    void KillMan(Man& deadMan, std::size_t& lastAlive);
    void UpdateMenLabel();
    int RoomLeft(int wanted) const;
    void KeepMenInStock();

    int _startCount = 1;
    TemplateRef<Man> _playerManPrefabObject;
    std::vector<TemplateRef<Man>> _stockedCharacters;
    const SceneObject* _canvasCheckedFor = nullptr;  // the template PrefabHasCanvas last looked at
    bool _prefabHasCanvas = false;
    BaseUnit::ClipArray _animations;
    float _manHitDelay = 0.0f;
    int _enemyCharacterIndex = 0;
    bool _isPlayerCrowd = false;
    Vec3 _forwardManLocalPos{0.0f};
    Vec3 _backManLocalPos{0.0f};
    Ref<MenCountLabel> _menCountLabel;
    std::vector<Man*> _men;
    std::vector<Man*> _injuredMen;
    const std::vector<Vec3>* _menSpawnPositions = nullptr;
    AnimationType _currentMenAnimation = AnimationType::Idle;
    Rgba _bloodColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool _isInitialized = false;
};

}  // namespace tw
