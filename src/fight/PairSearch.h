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
    struct Grid;

    void SortEnemiesIntoCells(const Grid& grid, std::span<const Vec3> enemies);
    int CountMenInReach(const Grid& grid, std::span<const Vec3> players, float killDistance) const;

    std::vector<int> _cellStart;  // where each cell's enemies begin in cell order; the count last
    std::vector<int> _enemyCell;  // each enemy's cell, kept between counting and placing
    // The enemies in cell order, one array an axis, so that a run of them is tested a few at a time;
    // a few that pair with nobody follow the last, so that every run can be read in whole groups.
    std::vector<float> _enemyX;
    std::vector<float> _enemyY;
    std::vector<float> _enemyZ;
};

}  // namespace tw
