/*
 * Gathers a level's parts from the hierarchy, sets them up in a fixed order and then watches the
 * player's crowd on every game tick. Initialize finds the parts, creates the player's crowd, adds
 * up the reward and, last of all, subscribes to the event hub. From then on OnUpdate drives the
 * checks, until crossing the finish or the end of a boss fight leads to DeInitialize, which ends
 * the subscriptions. The tick checks ask each Ref for its object again, since a part may be gone
 * by then.
 */
#include "level/Level.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/CharacterSwitchZone.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "fight/Boss.h"
#include "level/DeathObstacle.h"
#include "level/Finish.h"
#include "level/Gates.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace tw {

void Finish::Reflect(TypeRegistry& registry) { registry.AddBehaviour<Finish>("Finish"); }

void Level::Reflect(TypeRegistry& registry) { registry.AddBehaviour<Level>("Level"); }

Boss* Level::GetBoss() const { return _boss.Get(); }

// Crowds that are gone are left out, so a place in this list can differ from the place in
// _enemyCrowds.
std::vector<Crowd*> Level::EnemyCrowds() const {
    std::vector<Crowd*> crowds;
    for (const Ref<Crowd>& crowd : _enemyCrowds) {
        if (Crowd* live = crowd.Get()) {
            crowds.push_back(live);
        }
    }
    return crowds;
}

std::vector<Gates*> Level::GatesInOrder() const {
    std::vector<Gates*> gates;
    for (const Ref<Gates>& gate : _gates) {
        gates.push_back(gate.Get());
    }
    return gates;
}

Gates* Level::GateAt(std::size_t index) const {
    return index < _gates.size() ? _gates[index].Get() : nullptr;
}

Crowd* Level::PlayerCrowd() const { return _playerCrowd.Get(); }

void Level::Initialize(int lvlNum, const GameData& gameData) {
    SceneObject& root = GetSceneObject();
    _boss = root.GetBehaviourInChildren<Boss>();
    _finish = root.GetBehaviourInChildren<Finish>();
    _enemyCrowds.clear();
    // Runs before the player's crowd is created below, so that one cannot be among the crowds
    // found here.
    for (Crowd* crowd : root.GetBehavioursInChildren<Crowd>()) {
        if (!crowd->IsPlayerCrowd()) {
            _enemyCrowds.emplace_back(crowd);
        }
    }
    const std::vector<Gates*> gates = root.GetBehavioursInChildren<Gates>();
    _gates.assign(gates.begin(), gates.end());
    const std::vector<DeathObstacle*> obstacles = root.GetBehavioursInChildren<DeathObstacle>();
    _deathObstacles.assign(obstacles.begin(), obstacles.end());

    SceneObject& crowdObject = root.GetScene()->CreateObject("PlayerCrowd");
    Crowd* playerCrowd = crowdObject.AddBehaviour<Crowd>();
    crowdObject.SetParent(&root, true);
    playerCrowd->SetAsPlayerCrowd();
    _playerCrowd = playerCrowd;
    _lvlNum = lvlNum;

    const BaseUnit::ClipArray clips{gameData.ManAnimation_Idle(), gameData.ManAnimation_Run(),
                                    gameData.ManAnimation_Fight(), gameData.ManAnimation_Win()};
    const AssetRef<AnimationClip>& fight = gameData.ManAnimation_Fight();
    if (!fight) {
        Log::Error("GameData has no ManAnimation_Fight: the player's men strike without delay", this);
    }
    // The hit moment scales with the clip: 0.4 with a fight clip of 1.5 seconds gives a delay of
    // 0.6 seconds.
    const float hitDelay = gameData.ManHitMoment() * (fight ? fight->Length() : 0.0f);

    if (Boss* boss = _boss.Get()) {
        boss->Initialize();
    }
    std::vector<TemplateRef<Man>> switchCharacters;
    for (const CharacterSwitchZone* zone : root.GetBehavioursInChildren<CharacterSwitchZone>(true)) {
        switchCharacters.push_back(zone->Character());
    }
    playerCrowd->StockCharacters(std::move(switchCharacters));
    playerCrowd->Initialize(gameData.PlayerManPrefab(), hitDelay, clips, gameData.MenCountLabelPrefab(), nullptr);
    for (Crowd* enemy : EnemyCrowds()) {
        enemy->InitializeEnemyCharacter(gameData);
        // Summed wide and kept within an int: a designer's reward can be any whole number.
        const long long reward = static_cast<long long>(_lvlReward) +
                                 static_cast<long long>(enemy->MenStartCount()) * gameData.KillReward();
        // Ten men at a kill reward of 5 add 50. A sum below zero becomes 0, and one too large for
        // an int stays at the largest int.
        _lvlReward = static_cast<int>(std::clamp<long long>(reward, 0, std::numeric_limits<int>::max()));
        FaceCrowdTowardsPlayer(*enemy, *playerCrowd);
    }
    for (const Ref<Gates>& gate : _gates) {
        gate->Initialize(gameData.PositiveColor(), gameData.NegativeColor());
    }
    for (const Ref<DeathObstacle>& obstacle : _deathObstacles) {
        obstacle->Initialize(playerCrowd);
    }

    // Subscribed only once everything above is set up, so no tick or gate event reaches a
    // half-initialized level.
    GameEvents::OnBossFightEnd.Subscribe(this, &Level::EndLevel);
    GameEvents::OnGameUpdate.Subscribe(this, &Level::OnUpdate);
    GameEvents::OnGateCatalysed.Subscribe(playerCrowd, &Crowd::ChangeMenCount);
    _isSubscribed = true;
}

void Level::DeInitialize() {
    // The flag keeps a second call from unsubscribing again; the rest of the tear-down runs on
    // each call.
    if (_isSubscribed) {
        GameEvents::OnGameUpdate.Unsubscribe(this, &Level::OnUpdate);
        GameEvents::OnBossFightEnd.Unsubscribe(this, &Level::EndLevel);
        if (Crowd* playerCrowd = _playerCrowd.Get()) {
            GameEvents::OnGateCatalysed.Unsubscribe(playerCrowd, &Crowd::ChangeMenCount);
        }
        _isSubscribed = false;
    }
    // The reward is lost here, so CheckFinishAchieved and EndLevel announce it before they call
    // this method.
    _lvlReward = 0;
    if (Crowd* playerCrowd = _playerCrowd.Get()) {
        playerCrowd->DeInitialize();
    }
    for (Crowd* enemy : EnemyCrowds()) {
        enemy->DeInitialize();
    }
    if (Boss* boss = _boss.Get()) {
        boss->DeInitialize();
    }
}

void Level::OnDestroy() {
    // Destroyed without the loader's tear-down (a scene unload): leave the hub clean all the same.
    DeInitialize();
}

void Level::FaceCrowdTowardsPlayer(Crowd& enemyCrowd, const Crowd& playerCrowd) {
    Vec3 direction = playerCrowd.WorldPos() - enemyCrowd.WorldPos();
    // Height is dropped so that the crowd only turns about the vertical axis. When the two stand
    // within about 0.00001 of each other there is no direction to face, and the rotation stays as
    // it is.
    direction.y = 0.0f;
    if (Math::SqrMagnitude(direction) < 1e-10f) {
        return;
    }
    enemyCrowd.GetSceneObject().SetRotation(Math::YawTowards(direction));
}

void Level::OnUpdate(float /*deltaTime*/) {
    // The finish and the gate are judged with the crowd as it stood before this tick's obstacle
    // kills.
    CheckFinishAchieved();
    CheckGatesAchieved();
    CheckObstacleKills();
}

void Level::CheckFinishAchieved() {
    const Finish* finish = _finish.Get();
    Crowd* playerCrowd = _playerCrowd.Get();
    if (finish == nullptr || playerCrowd == nullptr) {
        return;
    }
    // It is the crowd's own position that counts here, not the forward man's, and a crowd exactly
    // on the line has not finished yet.
    if (playerCrowd->WorldPos().z > finish->GetSceneObject().Position().z) {
        playerCrowd->SetAnimation(AnimationType::Win);
        GameEvents::FinishAchieved();
        GameEvents::LevelEnd(_lvlReward);
        DeInitialize();
    }
}

void Level::CheckGatesAchieved() {
    Crowd* playerCrowd = _playerCrowd.Get();
    if (playerCrowd == nullptr || _gateInd >= static_cast<int>(_gates.size())) {
        return;
    }
    const Vec3 p = playerCrowd->ForwardManWorldPos();
    // Only the gate at _gateInd is looked at, one per tick, and the index never goes back. The
    // hierarchy order must therefore follow the road: were a gate at z 40 listed before one at z
    // 20, the second would not act until the crowd had passed 40.
    Gates* gate = _gates[static_cast<std::size_t>(_gateInd)].Get();
    if (gate == nullptr) {
        ++_gateInd;  // a gate that is gone is passed
        return;
    }
    if (gate->GetSceneObject().Position().z <= p.z) {
        // Advanced before the event goes out, so code that the event runs already reads the next
        // gate from GateIndex().
        ++_gateInd;
        gate->Catalyse(p);
    }
}

void Level::CheckObstacleKills() {
    for (const Ref<DeathObstacle>& obstacle : _deathObstacles) {
        if (DeathObstacle* live = obstacle.Get()) {
            live->KillAroundDeathPoint();
        }
    }
}

void Level::EndLevel(bool isPlayerWin) {
    // A lost fight sends no LevelEnd from here, but both outcomes tear the level down.
    if (isPlayerWin) {
        GameEvents::LevelEnd(_lvlReward);
    }
    DeInitialize();
}

}  // namespace tw
