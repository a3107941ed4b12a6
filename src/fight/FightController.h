#pragma once
// Runs every fight of a level: the crowd fights, then the boss fight.

#include "fight/PairSearch.h"
#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <vector>

namespace tw {

class Boss;
class Crowd;
class GameData;
class Level;
class Man;

/// Watches the distance between the front of the player's crowd and the next enemy crowd, turns
/// both to fighting when they meet, pulls their men together, pairs men that come close, injures
/// and 1.2 s later kills men by the pairs and the two sides' power, and ends the fight when one
/// side is gone. After the last enemy crowd it engages the boss: the men take the boss-fight
/// formation and trade blows with it until its hit points or the crowd are gone.
class FightController final : public Behaviour {
public:
    static constexpr float DELAYED_KILL_SECONDS = 1.2f;

    void Initialize(AssetRef<GameData> gameData);
    void DeInitialize();

    /* STATE, for tests and debugging */
    bool IsReadyToCrowdFight() const { return _isReadyToCrowdFight; }
    bool IsReadyToBossFight() const { return _isReadyToBossFight; }
    bool IsLevelFinished() const { return _isLevelFinished; }
    int EnemyCrowdIndex() const { return _enemyCrowdInd; }
    const Vec3& FightPosition() const { return _fightPosition; }

    /// One update of the fight logic, as the hub's tick runs it.
    void OnUpdate(float deltaTime);

private:
    void ReadLevel(Level& level);
    void UpdateEnemyCrowdInteraction(float deltaTime, float meetPosZ);
    void TurnToCrowdFightMode();
    // The pose of the crowd's object, read once for all its men.
    struct CrowdFrame {
        const SceneObject* object = nullptr;
        Mat4 toWorld{1.0f};
        Mat4 toLocal{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quat toLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Each move also gives the man's world position after it, in `moved` at his place in the list.
    void MoveMenToFight(Crowd& crowd, float deltaSpeed, std::vector<Vec3>& moved);
    void MoveFourMenToFight(const CrowdFrame& frame, Man* const* men, float t, float turn, Vec3* moved);
    Vec3 MoveChildManToFight(const CrowdFrame& frame, Man& man, float t, float turn);
    Vec3 MoveManToFight(Man& man, float t, float turn);
    void KillOnDeathDistances();
    Routine DelayedKill(Ref<Crowd> crowd, int damageCount);
    void UpdateBossInteraction(float deltaTime, float meetPosZ);
    void TurnToBossFightMode();
    void FightBossOnDeathDistance(float deltaTime);
    int PlayerPower() const;
    static void GatherHealthyPositions(const Crowd& crowd, const std::vector<Vec3>& moved,
                                       std::vector<Vec3>& positions);

    Ref<Crowd> _playerCrowd;
    std::vector<Ref<Crowd>> _enemyCrowds;
    Ref<Boss> _boss;
    Vec3 _fightPosition{0.0f};
    float _crowdMeetDistance = 0.0f;
    float _killDistance = 0.0f;
    float _manFightSpeed = 0.0f;
    float _manRotSpeed = 0.0f;
    int _enemyCrowdInd = 0;
    bool _isReadyToCrowdFight = false;
    bool _isReadyToBossFight = false;
    bool _isLevelFinished = false;
    AssetRef<GameData> _gameData;

    PairSearch _pairSearch;
    std::vector<Vec3> _playerPositions;
    std::vector<Vec3> _enemyPositions;
    std::vector<Vec3> _playerMoved;  // where each man of a crowd stands after this frame's move
    std::vector<Vec3> _enemyMoved;
};

}  // namespace tw
