#pragma once
// The balance report: every way through a level's gates played with the real game.

#include "app/levels/PathOutcome.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// How the balance games are played.
struct BalanceSettings {
    std::string dataDir;
    std::string scene = "CoreScene_Demo";
    std::string gameData = "game_data.json";  // the record the scene's game core plays
    std::uint32_t seed = 12345;
    float dt = 1.0f / 60.0f;
    double maxSeconds = 600.0;  // game time after which a game counts as lost ("out of time")
    int maxPaths = 128;         // more combinations than this: a random sample of this many
};

/// The paths of one level to play: all of them, or a sample that always holds the two extremes
/// (the larger leaf at every gate, the smaller at every gate).
struct BalancePlan {
    std::string file;
    std::vector<std::array<int, 2>> gateLeaves;  // left and right value of every gate, in order
    double totalPaths = 1.0;                     // 2^gates (a double: levels may have many gates)
    bool sampled = false;
    std::vector<std::uint64_t> paths;

    int Gates() const { return static_cast<int>(gateLeaves.size()); }
};

BalancePlan PlanPaths(const std::string& file, const std::vector<std::array<int, 2>>& gateLeaves,
                      int maxPaths, std::uint32_t seed);

/// What the games of one level came to.
struct LevelBalance {
    /// How many of the same paths won when the games were played with another seed.
    struct SeedWins {
        std::uint32_t seed = 0;
        int wins = 0;
        int played = 0;
    };

    BalancePlan plan;
    std::vector<PathOutcome> outcomes;  // one per planned path, with the first seed
    std::vector<SeedWins> otherSeeds;

    int Wins() const;
    const PathOutcome& Best() const;
    const PathOutcome& Worst() const;
    /// "" when the level is fair; otherwise why it fails: no path wins, or every path wins (with
    /// any of the seeds).
    std::string Verdict() const;
    /// The table: how many paths win, the best and the worst outcome, the best path's margin; with
    /// `everyPath`, then every played path from the best to the worst.
    std::string Table(bool everyPath = false) const;
};

}  // namespace tw
