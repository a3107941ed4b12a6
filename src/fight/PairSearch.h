#pragma once
// The fight's pair search: how many player men have an enemy within the kill distance.

#include "platform/math/Math.h"

#include <span>
#include <vector>

namespace tw {

/// Counts the player men that have at least one enemy man closer than the kill distance. That
/// is exactly the number of pairs of the fight rule (each player man pairs at most once, an
/// enemy may pair with several), so the order of the men does not matter and a uniform grid over
/// the enemies answers it in linear time. Its buffers are kept, so after the first fights a
/// search allocates nothing.
class PairSearch {
public:
    /// `killDistance` is compared with squared distances, all three axes.
    int CountPairs(std::span<const Vec3> players, std::span<const Vec3> enemies, float killDistance);

    static constexpr int MAX_CELLS_PER_SIDE = 64;

private:
    std::vector<int> _cellStart;
    std::vector<Vec3> _sortedEnemies;  // the enemies in cell order, for a cache-friendly scan
};

}  // namespace tw
