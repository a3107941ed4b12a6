/*
 * Turns the game's hub events into log lines and running totals. A level load opens a level and
 * notes its number and start time, the start tap sets that time again, and a win or a loss goes
 * through EndLevel, which counts and reports the level once and then ignores further endings until
 * the next load. The fight events in between read the crowd sizes off the level remembered at the
 * load. Summary only reads the totals and the clock, so it changes nothing.
 */
#include "app/RunReport.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "fight/Boss.h"
#include "level/Level.h"
#include "level/StoreKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"
#include "platform/time/Time.h"

#include <cstdio>

namespace tw {
namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Exactly one is singular: 1 gives "1 man", 0 gives "0 men".
std::string Men(int count) {
    return std::to_string(count) + (count == 1 ? " man" : " men");
}

}  // namespace

// The hub calls back into this object, so each subscription here needs its match in the
// destructor, or an event raised later would reach an object that is gone.
RunReport::RunReport(const Clock& clock) : _clock(clock) {
    GameEvents::OnLevelLoad.Subscribe(this, &RunReport::LevelLoaded);
    GameEvents::OnLevelStartClick.Subscribe(this, &RunReport::LevelStarted);
    GameEvents::OnLevelEnd.Subscribe(this, &RunReport::LevelWon);
    GameEvents::OnGameLoose.Subscribe(this, &RunReport::CrowdLost);
    GameEvents::OnCrowdFightStart.Subscribe(this, &RunReport::FightBegan);
    GameEvents::OnCrowdFightEnd.Subscribe(this, &RunReport::FightEnded);
    GameEvents::OnBossFightStart.Subscribe(this, &RunReport::BossFightBegan);
    GameEvents::OnBossFightEnd.Subscribe(this, &RunReport::BossFightEnded);
}

RunReport::~RunReport() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &RunReport::LevelLoaded);
    GameEvents::OnLevelStartClick.Unsubscribe(this, &RunReport::LevelStarted);
    GameEvents::OnLevelEnd.Unsubscribe(this, &RunReport::LevelWon);
    GameEvents::OnGameLoose.Unsubscribe(this, &RunReport::CrowdLost);
    GameEvents::OnCrowdFightStart.Unsubscribe(this, &RunReport::FightBegan);
    GameEvents::OnCrowdFightEnd.Unsubscribe(this, &RunReport::FightEnded);
    GameEvents::OnBossFightStart.Unsubscribe(this, &RunReport::BossFightBegan);
    GameEvents::OnBossFightEnd.Unsubscribe(this, &RunReport::BossFightEnded);
}

// A level still open is in neither count: leaving the third level half-way after two wins reads "2
// levels played, 2 won, 0 lost". The time is the clock's own total, not the sum of the level
// times.
std::string RunReport::Summary() const {
    const int played = _won + _lost;
    return "Run over: " + std::to_string(played) + (played == 1 ? " level" : " levels") + " played, " +
           std::to_string(_won) + " won, " + std::to_string(_lost) + " lost, +" + std::to_string(_gems) +
           " gems, " + Seconds(_clock.GameTime()) + " of game time";
}

// A level loaded over one still open replaces it, and the earlier one is neither counted nor
// reported.
void RunReport::LevelLoaded(Level& level) {
    _level = &level;
    _levelOpen = true;
    _inFight = false;
    // The number the player sees on the level's start message.
    _levelNumber = static_cast<long long>(Engine::Current().Store().GetInt(StoreKeys::SELECT_LEVEL)) + 1;
    _levelStart = _clock.GameTime();
}

void RunReport::LevelStarted() {
    // The level's time runs from the tap that starts it, not from the message shown before.
    _levelStart = _clock.GameTime();
}

void RunReport::LevelWon(int reward) {
    EndLevel("won", reward);
}

void RunReport::CrowdLost() {
    // The loss may be raised two or three times for one wipe-out: only the first ends the level.
    EndLevel("lost", 0);
}

void RunReport::FightBegan() {
    _inFight = true;
    int enemies = 0;
    if (Level* level = _level.Get()) {
        for (Crowd* crowd : level->EnemyCrowds()) {
            enemies += crowd->MenCount();
        }
    }
    Log::Info("Fight begins: " + Men(MenLeft()) + " against " + std::to_string(enemies));
}

// Silent when no men are left; a lost level gets its line from EndLevel instead.
void RunReport::FightEnded() {
    _inFight = false;
    if (MenLeft() > 0) {
        Log::Info("Fight won: " + Men(MenLeft()) + " left");
    }
}

void RunReport::BossFightBegan() {
    _inFight = true;
    Level* level = _level.Get();
    const Boss* boss = level != nullptr ? level->GetBoss() : nullptr;
    Log::Info("Boss fight begins: " + Men(MenLeft()) + " against " +
              std::to_string(boss != nullptr ? boss->CurrentHp() : 0) + " hp");
}

void RunReport::BossFightEnded(bool isPlayerWin) {
    _inFight = false;
    Log::Info(isPlayerWin ? "Boss beaten: " + Men(MenLeft()) + " left" : std::string("The boss wins"));
}

// The outcome is printed and also picks the counter: exactly "won" adds a win, other text adds a
// loss.
void RunReport::EndLevel(const std::string& outcome, int reward) {
    if (!_levelOpen) {
        return;
    }
    // Closed before the counting, so a repeated end event returns above and adds neither a level
    // nor gems.
    _levelOpen = false;
    _inFight = false;
    (outcome == "won" ? _won : _lost) += 1;
    _gems += reward;
    Log::Info("Level " + std::to_string(_levelNumber) + " " + outcome + ": " + Men(MenLeft()) + " left, +" +
              std::to_string(reward) + " gems, " + Seconds(_clock.GameTime() - _levelStart));
}

// Gives 0 when there is no level or it has no player crowd, so the log lines need no checks of
// their own.
int RunReport::MenLeft() const {
    const Level* level = _level.Get();
    const Crowd* crowd = level != nullptr ? level->PlayerCrowd() : nullptr;
    return crowd != nullptr ? crowd->MenCount() : 0;
}

}  // namespace tw
