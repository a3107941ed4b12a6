/*
 * Passes each raise straight on to its event with the arguments unchanged. The raises keep no
 * state and check nothing, so the order of calls is up to the raisers. Counting and clearing share
 * one list of events, ForEachEvent.
 */
#include "core/GameEvents.h"

namespace tw {

// Other raises can nest inside this one: InputManager::OnUpdate runs as a tick handler and raises
// a drag before the tick has finished.
void GameEvents::GameUpdate(float deltaTime) {
    OnGameUpdate.Raise(deltaTime);
}
void GameEvents::GameStart() {
    OnGameStart.Raise();
}
void GameEvents::GameLoose() {
    OnGameLoose.Raise();
}
void GameEvents::GateCatalyse(int value) {
    OnGateCatalysed.Raise(value);
}
// Handlers receive the caller's own level, not a copy, so their changes to it are seen by later
// handlers.
void GameEvents::LevelLoad(Level& level) {
    OnLevelLoad.Raise(level);
}
void GameEvents::LevelStartClick() {
    OnLevelStartClick.Raise();
}
void GameEvents::FinishAchieved() {
    OnFinishAchieved.Raise();
}
void GameEvents::LevelEnd(int reward) {
    OnLevelEnd.Raise(reward);
}
void GameEvents::CollectLevelReward(int value) {
    OnLevelRewardCollected.Raise(value);
}
void GameEvents::ReplayBtn() {
    OnReplayBtn.Raise();
}
void GameEvents::Drag(Vec2 dragDirection) {
    OnDrag.Raise(dragDirection);
}
void GameEvents::CrowdFightStart() {
    OnCrowdFightStart.Raise();
}
void GameEvents::FightEnd() {
    OnCrowdFightEnd.Raise();
}
void GameEvents::BossFightStart() {
    OnBossFightStart.Raise();
}
void GameEvents::BossFightEnd(bool isPlayerWin) {
    OnBossFightEnd.Raise(isPlayerWin);
}
void GameEvents::ManDead(Vec3 killPos, Rgba bloodColor) {
    OnManDead.Raise(killPos, bloodColor);
}

namespace {

// Every event of the hub, in declaration order, for the operations that treat them all alike.
template <class Visit>
void ForEachEvent(Visit visit) {
    // Kept by hand: an event left out here would be neither counted nor cleared. The visitor must
    // be generic, since the events differ in type.
    visit(GameEvents::OnGameUpdate);
    visit(GameEvents::OnGameStart);
    visit(GameEvents::OnGameLoose);
    visit(GameEvents::OnGateCatalysed);
    visit(GameEvents::OnLevelLoad);
    visit(GameEvents::OnLevelStartClick);
    visit(GameEvents::OnFinishAchieved);
    visit(GameEvents::OnLevelEnd);
    visit(GameEvents::OnLevelRewardCollected);
    visit(GameEvents::OnReplayBtn);
    visit(GameEvents::OnDrag);
    visit(GameEvents::OnCrowdFightStart);
    visit(GameEvents::OnCrowdFightEnd);
    visit(GameEvents::OnBossFightStart);
    visit(GameEvents::OnBossFightEnd);
    visit(GameEvents::OnManDead);
}

}  // namespace

std::size_t GameEvents::TotalHandlerCount() {
    std::size_t total = 0;
    // Adds list entries, not subscribers, so an object with two handlers counts twice.
    ForEachEvent([&total](const auto& event) { total += event.Count(); });
    return total;
}

void GameEvents::Clear() {
    ForEachEvent([](auto& event) { event.Clear(); });
}

}  // namespace tw
