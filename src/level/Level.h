#pragma once
// One level of the road: its crowds, gates, obstacles, boss and finish, and the checks of every tick.

#include "platform/scene/Behaviour.h"

#include <vector>

namespace tw {

class Boss;
class Crowd;
class DeathObstacle;
class Finish;
class GameData;
class Gates;
class TypeRegistry;

/// A level template's root behaviour. Initialised by the level loader right after cloning, it
/// creates and owns the player's crowd, then every tick checks the finish, the next gate and the
/// obstacles, and ends the level with its reward.
class Level final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize(int lvlNum, const GameData& gameData);
    /// Tear-down: may run twice (at the end of the level and when the loader replaces it).
    void DeInitialize();

    Boss* GetBoss() const;
    Crowd* PlayerCrowd() const;
    /// The enemy crowds in hierarchy order (those still there).
    std::vector<Crowd*> EnemyCrowds() const;
    int LvlNum() const { return _lvlNum; }
    int LvlReward() const { return _lvlReward; }
    int GateIndex() const { return _gateInd; }
    /// The gates in hierarchy order; a gate that is gone reads as null, so indices stay valid.
    std::vector<Gates*> GatesInOrder() const;
    /// The gate at that place of GatesInOrder(), without making the list: null when it is gone or
    /// there is none.
    Gates* GateAt(std::size_t index) const;
    /// The traps found when the level was initialised, in hierarchy order (one gone reads as null).
    const std::vector<Ref<DeathObstacle>>& DeathObstacles() const { return _deathObstacles; }
    bool IsInitialized() const { return _isSubscribed; }

protected:
    void OnDestroy() override;

private:
    void OnUpdate(float deltaTime);
    void EndLevel(bool isPlayerWin);
    void FaceCrowdTowardsPlayer(Crowd& enemyCrowd, const Crowd& playerCrowd);
    void CheckFinishAchieved();
    void CheckGatesAchieved();
    void CheckObstacleKills();

    Ref<Boss> _boss;
    Ref<Finish> _finish;
    Ref<Crowd> _playerCrowd;
    std::vector<Ref<Crowd>> _enemyCrowds;
    std::vector<Ref<Gates>> _gates;
    std::vector<Ref<DeathObstacle>> _deathObstacles;
    int _lvlNum = 0;
    int _gateInd = 0;
    int _lvlReward = 0;
    bool _isSubscribed = false;
};

}  // namespace tw
