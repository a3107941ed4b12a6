#pragma once
// The story of a run in a few lines: one line per fight and per level ended, and a summary at exit,
// told from the game's hub events so that a person can follow a headless run.

#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace tw {

class Clock;
class Level;

/// Listens to the game's hub events for as long as it lives and logs, as info lines:
///     Level 3 won: 26 men left, +40 gems, 41.2 s
///     Level 4 lost: 0 men left, +0 gems, 12.5 s
///     Fight begins: 30 men against 12 / Fight won: 24 men left
///     Boss fight begins: 40 men against 5000 hp / Boss beaten: 12 men left / The boss wins
/// and, from Summary(), one line for the whole run.
class RunReport {
public:
    explicit RunReport(const Clock& clock);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    /// "Run over: 7 levels played, 5 won, 2 lost, +220 gems, 300.0 s of game time".
    std::string Summary() const;

    int LevelsWon() const { return _won; }
    int LevelsLost() const { return _lost; }
    long long Gems() const { return _gems; }

private:
    void LevelLoaded(Level& level);
    void LevelStarted();
    void LevelWon(int reward);
    void CrowdLost();
    void FightBegan();
    void FightEnded();
    void BossFightBegan();
    void BossFightEnded(bool isPlayerWin);
    void EndLevel(const std::string& outcome, int reward);
    int MenLeft() const;

    const Clock& _clock;
    Ref<Level> _level;
    bool _levelOpen = false;  // loaded and not ended yet
    bool _inFight = false;
    long long _levelNumber = 0;
    double _levelStart = 0.0;
    int _won = 0;
    int _lost = 0;
    long long _gems = 0;
};

}  // namespace tw
