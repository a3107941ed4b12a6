#pragma once
// Playing the balance games: one path in this process, or every planned path of many levels in
// game processes that part where the paths part.

#include "app/levels/LevelBalance.h"
#include "app/levels/PathOutcome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// Plays one level along one path in this process and tells how it went.
PathOutcome PlayPath(const BalanceSettings& settings, const std::string& file, std::uint64_t path, int gates);

/// Plays every path of every plan, at most `jobs` games at a time, each game in a process of its
/// own (the engine keeps one current instance per process). A level's paths share one game up to
/// the first gate where they part: the game's process forks there, so the road before it is played
/// once, and paths that lose before the gates where they differ are played once for all of them.
/// Returns the outcomes plan by plan, in the order of each plan's paths.
std::vector<std::vector<PathOutcome>> PlayPlans(const BalanceSettings& settings,
                                                const std::vector<BalancePlan>& plans, int jobs);

/// The number of cores this process may run on.
int AvailableCores();

}  // namespace tw
