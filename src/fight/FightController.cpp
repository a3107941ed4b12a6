/*
 * Runs the fights of a level: enemy crowds one after another along the road, then the boss. An
 * update first checks whether the player's front man has come close enough; once he has, the fight
 * gets an anchor point, and later updates draw the men to their slots around it and work out the
 * losses. The moves leave the men's new world positions in arrays that follow the order of Men(),
 * and the damage steps read those arrays, so moving has to come first in an update.
 */
#include "fight/FightController.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/ValuesCounter.h"
#include "fight/Boss.h"
#include "level/Level.h"
#include "platform/log/Log.h"
#include "platform/math/Float4.h"
#include "platform/math/Math4.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {
namespace {

// The fight logs several lines on every update: formatted into a stack buffer, written to the
// console's buffer, never flushed per line.
template <class... Values>
void LogFight(const char* format, Values... values) {
    // Longer lines are cut to 159 characters plus the terminator; snprintf does not write past the
    // buffer.
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    Log::Info(text);
}

}  // namespace

// The game data must be loaded by now, as it is dereferenced without a check. Its values are
// copied here, so later changes to the speeds or distances have no effect until this runs again.
void FightController::Initialize(AssetRef<GameData> gameData) {
    _gameData = std::move(gameData);
    const GameData& data = *_gameData;
    _manFightSpeed = data.ManFightSpeedModifier() * data.ManSpeed();
    _crowdMeetDistance = data.MetCrowdDist();
    _killDistance = data.FightDeathDist();
    _manRotSpeed = data.ManRotSpeed();
    // Room for a full crowd up front, so gathering positions during a fight need not allocate.
    _playerPositions.reserve(ValuesCounter::CROWD_CAPACITY);
    _enemyPositions.reserve(ValuesCounter::CROWD_CAPACITY);
    GameEvents::OnLevelLoad.Subscribe(this, &FightController::ReadLevel);
    GameEvents::OnGameUpdate.Subscribe(this, &FightController::OnUpdate);
}

void FightController::DeInitialize() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &FightController::ReadLevel);
    GameEvents::OnGameUpdate.Unsubscribe(this, &FightController::OnUpdate);
}

// Character index 0 gives power 1, index 2 gives power 3. Without a crowd or game data the power
// is 1, so it does not drop to zero.
int FightController::PlayerPower() const {
    const Crowd* player = _playerCrowd.Get();
    return player != nullptr && _gameData
               ? player->GetCurrentCharacterIndex(_gameData->CharacterPrefabs()) + 1
               : 1;
}

void FightController::ReadLevel(Level& level) {
    _playerCrowd = level.PlayerCrowd();
    _boss = level.GetBoss();
    std::vector<Crowd*> enemies = level.EnemyCrowds();
    // _enemyCrowdInd walks this list from front to back, so the crowds must lie in the order the
    // player reaches them. Crowds at the same z keep the level's order.
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const Crowd* a, const Crowd* b) { return a->WorldPos().z < b->WorldPos().z; });
    _enemyCrowds.assign(enemies.begin(), enemies.end());
    _enemyCrowdInd = 0;
    _isReadyToBossFight = false;
    _isLevelFinished = false;
}

void FightController::OnUpdate(float deltaTime) {
    const Crowd* player = _playerCrowd.Get();
    if (_isLevelFinished || player == nullptr) {
        return;
    }
    // The line that starts a fight when an enemy's front or the boss falls behind it. With the
    // crowd at z = 10, its front man 30 ahead and a meeting distance of 2, the line is at 42: an
    // enemy front at 41.5 starts the fight, one at 43 does not yet.
    const float meetPosZ = player->WorldPos().z + player->ForwardManLocalPos().z + _crowdMeetDistance;
    // The boss gets his turn once the index has passed the last enemy crowd; a level without enemy
    // crowds goes straight to him.
    if (_enemyCrowdInd < static_cast<int>(_enemyCrowds.size())) {
        UpdateEnemyCrowdInteraction(deltaTime, meetPosZ);
    } else {
        UpdateBossInteraction(deltaTime, meetPosZ);
    }
}

/* CROWD FIGHTS */

void FightController::UpdateEnemyCrowdInteraction(float deltaTime, float meetPosZ) {
    Crowd* enemy = _enemyCrowds[static_cast<std::size_t>(_enemyCrowdInd)].Get();
    if (enemy == nullptr) {
        ++_enemyCrowdInd;  // a crowd that is gone cannot be fought
        return;
    }
    if (_isReadyToCrowdFight) {
        MoveMenToFight(*_playerCrowd, _manFightSpeed * deltaTime, _playerMoved);
        MoveMenToFight(*enemy, _manFightSpeed * deltaTime, _enemyMoved);
        // Starting a fight and moving in it are separate branches, so the first fight move comes
        // one update after the meeting.
        KillOnDeathDistances();
    } else if (enemy->WorldPos().z + enemy->ForwardManLocalPos().z < meetPosZ) {
        TurnToCrowdFightMode();
    }
}

void FightController::TurnToCrowdFightMode() {
    Crowd& player = *_playerCrowd;
    Crowd& enemy = *_enemyCrowds[static_cast<std::size_t>(_enemyCrowdInd)];
    // Both crowds are drawn to slots around this same point, which is what makes them run into
    // each other. Crowds at z = 40 and z = 50 meet around z = 45.
    _fightPosition = (enemy.WorldPos() + player.WorldPos()) * 0.5f;
    player.SetAnimation(AnimationType::Fight);
    enemy.SetAnimation(AnimationType::Fight);
    // PlayerCrowdMover stops on the fight-start event; without that, it and this class would pull
    // the same men towards different targets.
    GameEvents::CrowdFightStart();
    _isReadyToCrowdFight = true;
}

// Moves a whole crowd one step towards the anchor and leaves man i's new world position in
// moved[i]. Callers depend on that match of indices, so `moved` is sized to the men list before
// the batches of four and the leftovers fill it.
void FightController::MoveMenToFight(Crowd& crowd, float deltaSpeed, std::vector<Vec3>& moved) {
    // A share of the way left, kept within 0 and 1 so that a long update brings a man to his goal
    // at most and not beyond it.
    const float t = std::clamp(deltaSpeed, 0.0f, 1.0f);
    const float turn = std::clamp(_manRotSpeed * deltaSpeed, 0.0f, 1.0f);
    // Men are children of their crowd's object: its pose is read once for the whole crowd.
    const SceneObject& crowdObject = crowd.GetSceneObject();
    CrowdFrame frame;
    frame.object = &crowdObject;
    frame.toWorld = crowdObject.LocalToWorld();
    frame.toLocal = crowdObject.WorldToLocal();
    frame.rotation = crowdObject.Rotation();
    // The conjugate undoes a unit rotation; it turns world rotations back into local ones without
    // working out an inverse for each man.
    frame.toLocalRotation = glm::conjugate(frame.rotation);
    const std::vector<Man*>& men = crowd.Men();
    moved.resize(men.size());
    std::size_t next = 0;
    for (; next + 4 <= men.size(); next += 4) {
        MoveFourMenToFight(frame, &men[next], t, turn, &moved[next]);
    }
    for (; next < men.size(); ++next) {
        moved[next] = MoveChildManToFight(frame, *men[next], t, turn);
    }
}

Vec3 FightController::MoveChildManToFight(const CrowdFrame& frame, Man& man, float t, float turn) {
    SceneObject& object = man.GetSceneObject();
    // The frame describes the crowd's object alone, so a man under some other parent is moved
    // through his own object instead.
    if (object.Parent() != frame.object) {
        return MoveManToFight(man, t, turn);
    }
    const Vec3 p = Vec3(frame.toWorld * Vec4(object.LocalPosition(), 1.0f));
    const Vec3 goal = _fightPosition + man.TargetLocalPos();
    const Vec3 local = Vec3(frame.toLocal * Vec4(p + t * (goal - p), 1.0f));
    // Men settled near their slot keep their facing, so a crowd standing in a fight does not spin.
    if (Math::SqrMagnitude(man.TargetLocalPos() - local) > 0.5f) {
        // Measured from where he stood before this step, as the lanes in MoveFourMenToFight do
        // too.
        const Vec3 towards = _fightPosition - p;
        // Within 1e-5 m of the anchor the direction is taken as zero: facing +z.
        const Quat look =
            Math::SqrMagnitude(towards) > 1e-10f ? Math::LookRotation(towards) : Math::Identity();
        const Quat rotation = Math::Nlerp(frame.rotation * object.LocalRotation(), look, turn);
        object.SetLocalPose(local, frame.toLocalRotation * rotation);
    } else {
        object.SetLocalPosition(local);
    }
    return Vec3(frame.toWorld * Vec4(local, 1.0f));  // as Position() works it out from the local one
}

namespace {

// LookRotation of four directions, each lane on the ground or off it as its height is: many men of a
// fight are not at the height of its anchor. `rareLanes` gets the bits of the lanes that
// take another way there, and of those too near the anchor to face it.
Quatx4 LookFourWays(const Vec3x4& towards, int& rareLanes) {
    // Written as "not greater" so that a NaN distance, which fails any comparison, also counts as
    // near and goes to the one-man path.
    const Mask4 near = !(Math::SqrMagnitude(towards) > Splat(1e-10f));
    Mask4 groundRare = near;
    Mask4 upRare = near;
    const Quatx4 ground = Math::LookRotationGround(towards, groundRare);
    const Quatx4 up = Math::LookRotationUp(towards, upRare);
    const Mask4 onGround = towards.y == Splat(0.0f);
    const int groundBits = LaneBits(onGround);
    // A lane counts as rare just when the variant it uses says so. With lanes 0 and 1 on the
    // ground (0011), ground rare 0001 and up rare 0110, the ground part gives 0001, the up part
    // 0110 & 1100 = 0100, and the result is 0101. The 0b1111 clears the high bits that ~ sets.
    rareLanes = (LaneBits(groundRare) & groundBits) | (LaneBits(upRare) & ~groundBits & 0b1111);
    return {Select(onGround, ground.w, up.w), Select(onGround, ground.x, up.x),
            Select(onGround, ground.y, up.y), Select(onGround, ground.z, up.z)};
}

}  // namespace

// Reads four men into lanes, works out their step together and writes the results in the last
// loop. The thresholds and the order of the products have to stay in line with
// MoveChildManToFight, or a man would move differently depending on his place in the list.
void FightController::MoveFourMenToFight(const CrowdFrame& frame, Man* const* men, float t, float turn,
                                         Vec3* moved) {
    SceneObject* objects[4];
    for (int lane = 0; lane < 4; ++lane) {
        objects[lane] = &men[lane]->GetSceneObject();
    }
    // The lanes share the crowd's matrices, so one man under another parent sends the whole batch
    // to the one-man path, which checks each parent itself.
    if (objects[0]->Parent() != frame.object || objects[1]->Parent() != frame.object ||
        objects[2]->Parent() != frame.object || objects[3]->Parent() != frame.object) {
        for (int lane = 0; lane < 4; ++lane) {
            moved[lane] = MoveChildManToFight(frame, *men[lane], t, turn);
        }
        return;
    }
    // Each lane does what MoveChildManToFight does for its man; a turning lane that it would send
    // down a rare branch is done again by it.
    const auto lanes = [&](const auto& read) { return Lanes(read(0), read(1), read(2), read(3)); };
    const Vec3x4 localPosition{lanes([&](int i) { return objects[i]->LocalPosition().x; }),
                               lanes([&](int i) { return objects[i]->LocalPosition().y; }),
                               lanes([&](int i) { return objects[i]->LocalPosition().z; })};
    const Vec3x4 slot{lanes([&](int i) { return men[i]->TargetLocalPos().x; }),
                      lanes([&](int i) { return men[i]->TargetLocalPos().y; }),
                      lanes([&](int i) { return men[i]->TargetLocalPos().z; })};
    const Quatx4 localRotation{lanes([&](int i) { return objects[i]->LocalRotation().w; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().x; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().y; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().z; })};
    const Vec3x4 anchor{Splat(_fightPosition.x), Splat(_fightPosition.y), Splat(_fightPosition.z)};

    const Vec3x4 p = Math::TransformPoints(frame.toWorld, localPosition);
    const Vec3x4 goal{anchor.x + slot.x, anchor.y + slot.y, anchor.z + slot.z};
    const Float4 step = Splat(t);
    const Vec3x4 stepped{p.x + step * (goal.x - p.x), p.y + step * (goal.y - p.y),
                         p.z + step * (goal.z - p.z)};
    const Vec3x4 local = Math::TransformPoints(frame.toLocal, stepped);
    const Vec3x4 off{slot.x - local.x, slot.y - local.y, slot.z - local.z};
    // One bit per lane: 0101 means that lanes 0 and 2 are far enough from their slots to turn.
    const int turning = LaneBits(Math::SqrMagnitude(off) > Splat(0.5f));

    const Vec3x4 world = Math::TransformPoints(frame.toWorld, local);
    const Math::Vec3Lanes locals = Math::StoreLanes(local);
    const Math::Vec3Lanes worlds = Math::StoreLanes(world);
    Math::QuatLanes rotations;
    int rareLanes = 0;
    // When the whole batch has settled, the rotation work is skipped and `rotations` stays
    // unfilled; the loop below reads it for turning lanes alone.
    if (turning != 0) {
        const Vec3x4 towards{anchor.x - p.x, anchor.y - p.y, anchor.z - p.z};
        const Quatx4 look = LookFourWays(towards, rareLanes);
        Mask4 rare{};
        // Neither product is normalised here, to match the one-man version.
        const Quatx4 rotation = Math::Nlerp(Math::Multiply(frame.rotation, localRotation), look, turn, rare);
        const Quatx4 newRotation = Math::Multiply(frame.toLocalRotation, rotation);
        rareLanes |= LaneBits(rare);
        rotations = Math::StoreLanes(newRotation);
    }
    for (int lane = 0; lane < 4; ++lane) {
        const int bit = 1 << lane;
        moved[lane] = worlds[lane];
        if ((turning & bit) == 0) {
            objects[lane]->SetLocalPosition(locals[lane]);
        } else if ((rareLanes & bit) != 0) {
            // The object still has its old pose at this point, so doing the man again does not add
            // a second step. His result replaces the lane's value in `moved`.
            moved[lane] = MoveChildManToFight(frame, *men[lane], t, turn);
        } else {
            objects[lane]->SetLocalPose(locals[lane], rotations[lane]);
        }
    }
}

// Works through the object's world pose, whatever its parent is. The start position p is kept for
// the facing, while the slot distance is taken from the local position after the move, so
// SetPosition has to come before that test.
Vec3 FightController::MoveManToFight(Man& man, float t, float turn) {
    SceneObject& object = man.GetSceneObject();
    const Vec3 p = object.Position();
    const Vec3 goal = _fightPosition + man.TargetLocalPos();
    object.SetPosition(p + t * (goal - p));
    if (Math::SqrMagnitude(man.TargetLocalPos() - object.LocalPosition()) > 0.5f) {
        const Quat look = Math::LookRotation(Math::NormalizedOrZero(_fightPosition - p));
        object.SetRotation(Math::Nlerp(object.Rotation(), look, turn));
    }
    return object.Position();
}

// Relies on moved[i] belonging to men[i], so the men list must not change between the move and
// this call. Leaving out injured men keeps those already waiting to die from making new pairs.
void FightController::GatherHealthyPositions(const Crowd& crowd, const std::vector<Vec3>& moved,
                                             std::vector<Vec3>& positions) {
    positions.clear();
    const std::vector<Man*>& men = crowd.Men();
    for (std::size_t i = 0; i < men.size(); ++i) {
        if (!men[i]->IsInjured()) {
            positions.push_back(moved[i]);
        }
    }
}

void FightController::KillOnDeathDistances() {
    Crowd& player = *_playerCrowd;
    Crowd& enemy = *_enemyCrowds[static_cast<std::size_t>(_enemyCrowdInd)];
    const int playerPower = PlayerPower();
    const int enemyPower = enemy.GetCurrentCharacterPower();
    const int playersBefore = player.MenCount();
    const int enemiesBefore = enemy.MenCount();
    LogFight("[Fight Debug] Total Players: %d, Total Enemies: %d", playersBefore, enemiesBefore);
    LogFight("[Fight Debug] Player Power: %d, Enemy Power: %d", playerPower, enemyPower);

    // Both sides are gathered before either is injured, so the two crowds trade blows on equal
    // terms and neither gains by being handled first.
    GatherHealthyPositions(player, _playerMoved, _playerPositions);
    GatherHealthyPositions(enemy, _enemyMoved, _enemyPositions);
    const int pairs = _pairSearch.CountPairs(_playerPositions, _enemyPositions, _killDistance);
    LogFight("[Fight Debug] Total Fight Pairs: %d", pairs);

    // A pair costs a side as many men as the other side's power. Five pairs with player power 2
    // and enemy power 1 mean 5 damage to the player and 10 to the enemy.
    const int playerDamage = pairs * enemyPower;
    const int enemyDamage = pairs * playerPower;
    LogFight("[Fight Debug] Player Damage Taken: %d, Enemy Damage Taken: %d", playerDamage, enemyDamage);
    StartRoutine(DelayedKill(Ref<Crowd>(&player), playerDamage));
    StartRoutine(DelayedKill(Ref<Crowd>(&enemy), enemyDamage));
    LogFight("[Fight Debug] Players Killed This Frame: %d, Enemies Killed This Frame: %d",
             playersBefore - player.MenCount(), enemiesBefore - enemy.MenCount());

    // The player is checked first, so if both crowds run out in the same update, the level is
    // lost.
    if (player.MenCount() <= 0) {
        _isLevelFinished = true;
        _isReadyToCrowdFight = false;
        enemy.SetAnimation(AnimationType::Win);
        GameEvents::FightEnd();
        GameEvents::GameLoose();
    } else if (enemy.MenCount() <= 0) {
        _isReadyToCrowdFight = false;
        GameEvents::FightEnd();
        // The next update looks at the following crowd, or at the boss if this was the last one.
        ++_enemyCrowdInd;
    }
}

// Marks up to damageCount healthy men at once, in list order, and removes them after the wait.
// Marking right away matters because the next update counts pairs again and must not count these
// men. If the damage exceeds the healthy men, the rest of it is lost. The crowd comes in as a Ref
// by value, so the routine keeps its own handle across the wait.
Routine FightController::DelayedKill(Ref<Crowd> crowd, int damageCount) {
    if (Crowd* target = crowd.Get()) {
        int injured = 0;
        for (Man* man : target->Men()) {
            if (injured >= damageCount) {
                break;
            }
            if (!man->IsInjured()) {
                target->InjureMan(*man);
                ++injured;
            }
        }
    }
    co_await WaitSeconds{DELAYED_KILL_SECONDS};
    if (Crowd* target = crowd.Get()) {  // the level may have been replaced meanwhile
        target->KillInjuredMen(true);
    }
}

/* THE BOSS FIGHT */

void FightController::UpdateBossInteraction(float deltaTime, float meetPosZ) {
    Boss* boss = _boss.Get();
    if (boss == nullptr) {
        return;
    }
    if (_isReadyToBossFight) {
        MoveMenToFight(*_playerCrowd, _manFightSpeed * deltaTime, _playerMoved);
        FightBossOnDeathDistance(deltaTime);
    } else if (boss->GetSceneObject().Position().z < meetPosZ) {
        TurnToBossFightMode();
    }
}

void FightController::TurnToBossFightMode() {
    Boss& boss = *_boss;
    // The anchor lies on the -z side of the boss, where the player comes from: a boss at z = 60
    // with a fight distance of 3 puts it at 57. The boss-fight slots have z of 0 or less, so the
    // men line up at the anchor and behind it.
    _fightPosition = boss.GetSceneObject().Position() + Vec3(0.0f, 0.0f, -boss.FightDistance());
    _playerCrowd->RefreshMenPositioning(ValuesCounter::BossFightPositions());
    boss.PlayAnim(AnimationType::Fight, true);
    _playerCrowd->SetAnimation(AnimationType::Fight);
    GameEvents::BossFightStart();
    _isReadyToBossFight = true;
}

// Must follow MoveMenToFight in the same update, as it reads _playerMoved by the index of each
// man. The men strike first and the boss after them.
void FightController::FightBossOnDeathDistance(float deltaTime) {
    Crowd& player = *_playerCrowd;
    Boss& boss = *_boss;
    const int power = PlayerPower();
    LogFight("[BossFight] Player Power: %d", power);
    const std::vector<Man*>& men = player.Men();
    for (std::size_t i = 0; i < men.size(); ++i) {
        Man* man = men[i];
        const Vec3 spot = _fightPosition + man->TargetLocalPos();
        // The limit is squared, so a man has to be within 0.5 m of his spot for his hit timer to
        // run.
        if (Math::SqrMagnitude(spot - _playerMoved[i]) >= 0.25f) {  // where the move just put him
            continue;                                               // off his spot: his timer waits
        }
        if (!man->TryHit(deltaTime)) {
            continue;
        }
        const int hp = boss.ApplyDamage(power);
        LogFight("[BossFight] Boss HP after damage: %d", hp);
        // Returning here spares the men a last blow from a beaten boss and keeps the end from
        // being announced twice. With 3 hit points and power 2, the first hit leaves 1 and the
        // second 0; men further down the list no longer strike.
        if (hp <= 0) {
            _isLevelFinished = true;
            GameEvents::BossFightEnd(true);
            Log::Info("[BossFight] Boss defeated!");
            return;
        }
    }
    if (!boss.TryHit(deltaTime)) {
        return;
    }
    // Men are removed after the loop over them has finished, not during it.
    player.KillSomeMen(boss.Damage());
    // The survivors are given slots anew from the start of the list, which runs nearest-first, so
    // the formation closes up around the anchor.
    player.RefreshMenPositioning(ValuesCounter::BossFightPositions());
    LogFight("[BossFight] Boss hit player. Damage: %d. Players remaining: %d", boss.Damage(),
             player.MenCount());
    if (player.MenCount() <= 0) {
        _isLevelFinished = true;
        GameEvents::BossFightEnd(false);
        GameEvents::GameLoose();
        Log::Info("[BossFight] Players defeated. Game lost.");
    }
}

}  // namespace tw
