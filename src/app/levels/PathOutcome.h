#pragma once
// What one game along one path through a level's gates came to.

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// One fight on the way: the player's men when it started and once its last kills were done.
struct FightRecord {
    std::string name;  // "crowd 1", "crowd 2", "boss"
    int menBefore = 0;
    int menAfter = 0;
};

/// The player's crowd at one point of the road.
struct CrowdSample {
    float z = 0.0f;
    int men = 0;
};

/// The record of one game: the leaves taken, the fights, the end and the crowd along the road.
struct PathOutcome {
    std::uint64_t path = 0;  // bit i set: the right leaf of gate i
    bool won = false;
    bool played = true;       // false: the game could not be set up, or its process died
    std::string end;          // "finish", "boss", "wiped out", "out of time", or what went wrong
    std::vector<int> leaves;  // the values of the leaves actually taken, gate by gate
    bool leavesAsPlanned = true;
    std::vector<FightRecord> fights;
    int menAtEnd = 0;
    int gems = 0;
    float reachedZ = 0.0f;
    std::vector<CrowdSample> trace;

    /// The men left at the tightest moment of a won game: the fewest after any fight, or the men
    /// at the end of a level without fights. A lost game has no margin (0).
    int Margin() const;
    /// Whether this game went better than `other`: a win beats a loss; between wins, the larger
    /// margin, then more men at the end; between losses, the one that got further.
    bool Beats(const PathOutcome& other) const;

    std::string Serialize() const;
    /// Reads what Serialize wrote; a damaged text gives an outcome whose `end` says so.
    static PathOutcome Deserialize(const std::string& text);
};

/// A path as the leaves it takes, gate by gate: "LRRL" ("-" for a level without gates).
std::string DescribePath(std::uint64_t path, int gates);

}  // namespace tw
