#pragma once
// A player who takes a given leaf at every gate, and writes down how the game went.

#include "app/levels/PathOutcome.h"
#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <functional>

namespace tw {

class Crowd;
class Level;

/// Plays one level along one path: taps every message's button once it has risen, and with one
/// finger steers the crowd to the planned leaf of each gate as soon as the gate before it has
/// been crossed. It drives the game through the same input as a person's finger and records,
/// from the game's own events, the leaves taken, every fight, the end and the crowd's size along
/// the road.
class PathPilot final : public EngineSystem {
public:
    PathPilot(std::uint64_t path, int gates);
    ~PathPilot() override;
    PathPilot(const PathPilot&) = delete;
    PathPilot& operator=(const PathPilot&) = delete;

    /// Leaves the leaves open: the first time the pilot heads for gate g (once the gate before it
    /// is crossed), `decide(g)` says whether it takes the right leaf. The balance forks its game
    /// processes there, so that paths share the road up to where they part.
    void DecideLeavesOnTheWay(std::function<bool(int gate)> decide);

    void PollInput(Input& input) override;

    /// The level has ended, won or lost.
    bool Done() const { return _done; }
    const PathOutcome& Outcome() const { return _outcome; }

private:
    void DecideNextLeaf(const Level& level);
    void TapRisenMessage(Input& input);
    void Steer(Input& input, const Level& level);
    float TargetX(const Level& level) const;
    void Record(const Crowd& crowd);
    void SettleFight(const Crowd& crowd);
    void ReleaseFinger(Input& input);

    void GateCatalysed(int value);
    void CrowdFightStarted();
    void CrowdFightEnded();
    void BossFightStarted();
    void BossFightEnded(bool isPlayerWin);
    void LevelEnded(int reward);
    void GameLost();

    int _gates = 0;
    std::function<bool(int gate)> _decide;
    int _decided = 0;  // gates whose leaf is known
    PathOutcome _outcome;
    Level* _level = nullptr;  // the level of the frame being polled
    bool _done = false;
    bool _bossFought = false;
    int _crowdFights = 0;
    bool _fightOpen = false;      // the last fight's survivors are not counted yet
    double _fightEndedAt = -1.0;  // a crowd fight's last kills land up to 1.2 s after its end
    bool _messageUp = false;
    double _messageSeenAt = 0.0;
    bool _fingerDown = false;
    Vec2 _finger{0.0f};
};

}  // namespace tw
