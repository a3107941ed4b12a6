/*
 * Chooses which ways through a level's gates are to be played, then judges and prints what the
 * games came to. PlanPaths packs a path into 64 bits, one per gate, and either lists every
 * combination or draws a repeatable sample. Once the outcomes have been filled in by the caller,
 * Wins, Best and Worst compare them, Verdict turns the counts into a complaint or an empty string,
 * and Table lays the result out as text.
 */
#include "app/levels/LevelBalance.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <random>
#include <set>
#include <sstream>

namespace tw {
namespace {

// Beyond this many gates the paths are only ever sampled.
constexpr int MAX_ENUMERATED_GATES = 62;

// A set bit stands for the right leaf of that gate. With leaves {5, -3} and {2, 10} the larger
// path is binary 10 and the smaller 01. On equal leaves the larger path goes left and the smaller
// right, so the two differ at every gate that has a bit.
std::uint64_t Extreme(const std::vector<std::array<int, 2>>& gateLeaves, bool larger) {
    std::uint64_t path = 0;
    for (std::size_t gate = 0; gate < gateLeaves.size() && gate < 64; ++gate) {
        const bool rightIsLarger = gateLeaves[gate][1] > gateLeaves[gate][0];
        if (rightIsLarger == larger) {
            path |= std::uint64_t{1} << gate;
        }
    }
    return path;
}

// Gives text such as "+5 -3"; a zero carries no sign, and a path without leaves shows as a dash.
std::string Leaves(const PathOutcome& outcome) {
    std::string text;
    for (int value : outcome.leaves) {
        text += (text.empty() ? "" : " ") + std::string(value > 0 ? "+" : "") + std::to_string(value);
    }
    return text.empty() ? "-" : text;
}

std::string Fights(const PathOutcome& outcome) {
    std::string text;
    for (const FightRecord& fight : outcome.fights) {
        text += (text.empty() ? "" : ", ") + fight.name + " " + std::to_string(fight.menBefore) + "->" +
                std::to_string(fight.menAfter);
    }
    return text.empty() ? "-" : text;
}

}  // namespace

BalancePlan PlanPaths(const std::string& file, const std::vector<std::array<int, 2>>& gateLeaves,
                      int maxPaths, std::uint32_t seed) {
    BalancePlan plan;
    plan.file = file;
    plan.gateLeaves = gateLeaves;
    const int gates = plan.Gates();
    plan.totalPaths = std::pow(2.0, gates);
    // At least two, so that both extremes fit. With maxPaths 128 a level of 7 gates is played in
    // full (128 paths), while one of 8 gates (256 paths) is sampled.
    const std::size_t wanted = static_cast<std::size_t>(std::max(maxPaths, 2));
    if (gates <= MAX_ENUMERATED_GATES && plan.totalPaths <= static_cast<double>(wanted)) {
        for (std::uint64_t path = 0; path < (std::uint64_t{1} << gates); ++path) {
            plan.paths.push_back(path);
        }
        return plan;
    }
    plan.sampled = true;
    std::set<std::uint64_t> chosen{Extreme(gateLeaves, true), Extreme(gateLeaves, false)};
    std::mt19937_64 random(seed);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case for 64 gates and more.
    const std::uint64_t mask = gates >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << gates) - 1;
    // The set drops repeated draws. The loop ends because sampling is reached only when there are
    // more paths than wanted.
    while (chosen.size() < wanted) {
        chosen.insert(random() & mask);
    }
    // The extremes lead the list and the rest follow in the set's ascending order, so the same
    // seed gives the same plan.
    plan.paths.push_back(Extreme(gateLeaves, true));
    plan.paths.push_back(Extreme(gateLeaves, false));
    for (std::uint64_t path : chosen) {
        if (path != plan.paths[0] && path != plan.paths[1]) {
            plan.paths.push_back(path);
        }
    }
    return plan;
}

int LevelBalance::Wins() const {
    return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(),
                                          [](const PathOutcome& outcome) { return outcome.won; }));
}

// Beats serves as the less-than, so the minimum is the outcome that no other beats; among equals
// the first in the list is returned. There must be at least one outcome.
const PathOutcome& LevelBalance::Best() const {
    return *std::min_element(outcomes.begin(), outcomes.end(),
                             [](const PathOutcome& a, const PathOutcome& b) { return a.Beats(b); });
}

const PathOutcome& LevelBalance::Worst() const {
    return *std::min_element(outcomes.begin(), outcomes.end(),
                             [](const PathOutcome& a, const PathOutcome& b) { return b.Beats(a); });
}

std::string LevelBalance::Verdict() const {
    if (outcomes.empty()) {
        return "no game was played";
    }
    // Tested before the wins are counted, because a game that was not played would otherwise pass
    // for a lost one.
    const auto unplayed = std::find_if(outcomes.begin(), outcomes.end(),
                                       [](const PathOutcome& outcome) { return !outcome.played; });
    if (unplayed != outcomes.end()) {
        return "a path could not be played: " + unplayed->end;
    }
    if (Wins() == 0) {
        return "unwinnable: no path wins";
    }
    if (Wins() == static_cast<int>(outcomes.size())) {
        return "every path wins: no choice at the gates matters";
    }
    for (const SeedWins& other : otherSeeds) {
        if (other.wins == 0) {
            return "unwinnable with seed " + std::to_string(other.seed) + ": no path wins";
        }
        if (other.wins == other.played) {
            return "every path wins with seed " + std::to_string(other.seed) +
                   ": no choice at the gates matters";
        }
    }
    return "";
}

std::string LevelBalance::Table(bool everyPath) const {
    std::ostringstream out;
    out << plan.file << ": " << Wins() << " of " << outcomes.size() << " paths win";
    if (plan.sampled) {
        // The default precision of 6 digits would print 2^20 as 1.04858e+06; with 15 it reads
        // 1048576.
        out << " (a random sample of " << outcomes.size() << " of the " << std::setprecision(15)
            << plan.totalPaths << " paths, with the larger and the smaller leaf at every gate)";
    }
    if (!otherSeeds.empty()) {
        out << "; with the seeds";
        for (const SeedWins& other : otherSeeds) {
            out << " " << other.seed;
        }
        out << ":";
        for (const SeedWins& other : otherSeeds) {
            out << " " << other.wins;
        }
    }
    out << "\n";
    // Best and Worst below need an outcome to point at.
    if (outcomes.empty()) {
        return out.str();
    }
    const int width = std::max(5, plan.Gates());
    out << "         " << std::left << std::setw(width) << "path"
        << "  " << std::setw(12) << "result"
        << "men  gems  leaves taken / fights (men before->after)\n";
    // The label takes 2 + 7 columns, matching the nine blanks that open the heading. Alignment
    // sticks to the stream, so each row sets left again after the numbers were set right.
    const auto row = [&](const char* label, const PathOutcome& outcome) {
        const std::string result = outcome.won ? "won " + outcome.end : "lost";
        out << "  " << std::left << std::setw(7) << label << std::setw(width)
            << DescribePath(outcome.path, plan.Gates()) << "  " << std::setw(12) << result << std::right
            << std::setw(3) << outcome.menAtEnd << "  " << std::setw(4) << outcome.gems << "  "
            << Leaves(outcome) << " / " << Fights(outcome);
        if (!outcome.won && outcome.end != "wiped out") {
            out << " (" << outcome.end << ")";
        }
        if (!outcome.leavesAsPlanned) {
            out << " (a planned leaf was missed)";
        }
        out << "\n";
    };
    row("best", Best());
    row("worst", Worst());
    if (everyPath) {
        std::vector<const PathOutcome*> sorted;
        for (const PathOutcome& outcome : outcomes) {
            sorted.push_back(&outcome);
        }
        // Sorts pointers, so no outcome is copied or moved; outcomes that tie keep their order in
        // the plan.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const PathOutcome* a, const PathOutcome* b) { return a->Beats(*b); });
        out << "  every path, the best first:\n";
        for (const PathOutcome* outcome : sorted) {
            row("", *outcome);
        }
    }
    if (Best().won) {
        out << "  best path's margin: " << Best().Margin() << " men at its tightest moment\n";
    }
    const std::string verdict = Verdict();
    if (!verdict.empty()) {
        out << "  PROBLEM: " << verdict << "\n";
    }
    return out.str();
}

}  // namespace tw
