#pragma once
// The game event hub: the one channel through which the gameplay subsystems talk.

#include "core/Event.h"
#include "platform/math/Math.h"

#include <cstddef>

namespace tw {

class Level;

/// The process-wide hub of the sixteen game events, each raised by the operation of the same stem.
///
/// A manager subscribes its handlers in Initialize and unsubscribes exactly the same ones in
/// DeInitialize; a raiser never knows who listens. Handlers run in subscription order, synchronously on
/// the main thread, and take each payload value by value or by const reference:
/// `GameEvents::OnManDead.Subscribe(this, &FxSpawner::SpawnKillFx);` with
/// `void SpawnKillFx(const Vec3& killPos, const Rgba& bloodColor)`. A raise operation is itself a
/// handler, so a button can be handed `Handler<>::Of(&GameEvents::ReplayBtn)` as its tap action.
class GameEvents {
public:
    GameEvents() = delete;

    /* EVENTS */
    static inline Event<float> OnGameUpdate;  ///< deltaTime: seconds since the previous frame
    static inline Event<> OnGameStart;
    static inline Event<> OnGameLoose;         ///< may come two or three times for one wipe-out
    static inline Event<int> OnGateCatalysed;  ///< value: the crossed gate leaf's value
    static inline Event<Level&> OnLevelLoad;   ///< level: the level just cloned and initialised
    static inline Event<> OnLevelStartClick;
    static inline Event<> OnFinishAchieved;
    static inline Event<int> OnLevelEnd;              ///< reward: gems won in the level
    static inline Event<int> OnLevelRewardCollected;  ///< value: the same reward
    static inline Event<> OnReplayBtn;
    static inline Event<Vec2> OnDrag;  ///< dragDirection: pointer movement in screen pixels
    static inline Event<> OnCrowdFightStart;
    static inline Event<> OnCrowdFightEnd;
    static inline Event<> OnBossFightStart;
    static inline Event<bool> OnBossFightEnd;   ///< isPlayerWin
    static inline Event<Vec3, Rgba> OnManDead;  ///< killPos: where he died; bloodColor: his crowd's

    /* RAISES */
    static void GameUpdate(float deltaTime);
    static void GameStart();
    static void GameLoose();
    static void GateCatalyse(int value);
    static void LevelLoad(Level& level);
    static void LevelStartClick();
    static void FinishAchieved();
    static void LevelEnd(int reward);
    static void CollectLevelReward(int value);
    static void ReplayBtn();
    static void Drag(Vec2 dragDirection);
    static void CrowdFightStart();
    static void FightEnd();
    static void BossFightStart();
    static void BossFightEnd(bool isPlayerWin);
    static void ManDead(Vec3 killPos, Rgba bloodColor);

    /* CHECKS */
    /// Entries over all sixteen lists: zero again once every subscriber has removed its handlers.
    static std::size_t TotalHandlerCount();

    /// Empties every list. A test-isolation reset only: the game never calls it, because a subscriber
    /// that did not remove its own handlers is a fault to be found, not hidden.
    static void Clear();
};

}  // namespace tw
