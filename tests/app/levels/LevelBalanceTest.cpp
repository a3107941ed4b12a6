// The balance report: paths played with the real game, the plan of paths, the verdict and the pool
// of game processes.

#include "app/levels/BalanceGames.h"
#include "app/levels/CrowdChart.h"
#include "app/levels/LevelBalance.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <set>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Shared by the tests that play real games; level files such as levels/traps.json are named
// relative to `dataDir`.
BalanceSettings RoadSettings() {
    BalanceSettings settings;
    settings.dataDir = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    settings.scene = "Road";
    settings.gameData = "road_game_data.json";
    settings.maxSeconds = 60.0;
    return settings;
}

// levels/traps.json: gate A at z 6 (+9 | +1), a blade in the left lane at z 14, gate B at z 22
// (-30 | +2), the finish at z 34. The pilot heads for the next gate's leaf as soon as it has crossed a
// gate, so a crowd that took the right leaf of A and goes for the left leaf of B runs into the blade.
TEST(LevelBalanceTest, EveryPathIsPlayedThroughTheLeavesItPlans) {
    struct Case {
        // Bit i is the choice at gate i, counted from the lowest bit: 0 is left, 1 is right. 0b01
        // is therefore right at gate A and left at gate B, written RL.
        std::uint64_t path;
        // The values of the leaves really taken, in road order. The list is shorter than the plan
        // when the crowd dies before a gate.
        std::vector<int> leaves;
        bool won;
    };
    // The crowd starts as one man. LL makes 1 + 9 = 10, which -30 wipes out; RL makes 1 + 1 = 2,
    // lost to the blade; LR makes 10 + 2 = 12; RR makes 2 + 2 = 4.
    const Case cases[] = {
        {0b00, {9, -30}, false},  // LL: the -30 wipes the ten men out
        {0b01, {1}, false},       // RL: two men cross into the blade's lane before gate B
        {0b10, {9, 2}, true},     // LR
        {0b11, {1, 2}, true},     // RR
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        const PathOutcome outcome = PlayPath(RoadSettings(), "levels/traps.json", c.path, 2);
        SCOPED_TRACE(DescribePath(c.path, 2) + ": " + outcome.end);
        // A path cut short still counts as planned: RL ends after {1}, without gate B, and is
        // expected to be true here as well.
        EXPECT_TRUE(outcome.leavesAsPlanned);
        EXPECT_EQ(outcome.leaves, c.leaves);
        EXPECT_EQ(outcome.won, c.won);
        EXPECT_EQ(outcome.end, c.won ? "finish" : "wiped out");
        EXPECT_EQ(outcome.menAtEnd > 0, c.won);
        ASSERT_FALSE(outcome.trace.empty());
        // The last trace sample carries the final count, which is 0 for a crowd that was wiped
        // out.
        EXPECT_EQ(outcome.trace.back().men, outcome.menAtEnd);
        if (c.won) {
            EXPECT_GT(outcome.trace.back().z, 34.0f);  // the crowd's size is followed to the finish
        }
    }
}

TEST(LevelBalanceTest, AFightIsRecordedWithTheMenBeforeAndAfterIt) {
    LogCapture quiet;
    // levels/fight.json: gate A (+30 | +30), ten enemies of power 1, the finish.
    const PathOutcome outcome = PlayPath(RoadSettings(), "levels/fight.json", 0, 1);
    ASSERT_TRUE(outcome.won) << outcome.end;
    ASSERT_EQ(outcome.fights.size(), 1u);
    EXPECT_EQ(outcome.fights[0].name, "crowd 1");
    EXPECT_EQ(outcome.fights[0].menBefore, 31);
    EXPECT_LT(outcome.fights[0].menAfter, 31);
    EXPECT_EQ(outcome.fights[0].menAfter, outcome.menAtEnd);
    // The margin is the smallest count among the men left after each fight and at the end. With
    // one fight and no change after it, the two are equal.
    EXPECT_EQ(outcome.Margin(), outcome.menAtEnd);
    EXPECT_EQ(outcome.gems, 10);
    // A round trip through the serialized form has to keep the fights and the whole length of the
    // trace.
    const PathOutcome read = PathOutcome::Deserialize(outcome.Serialize());
    EXPECT_EQ(read.fights[0].menAfter, outcome.fights[0].menAfter);
    EXPECT_EQ(read.trace.size(), outcome.trace.size());
}

TEST(LevelBalanceTest, AllPathsArePlannedUntilTooManyThenASampleWithBothExtremes) {
    // Three gates give 2 * 2 * 2 = 8 paths. The limit of 8 is inclusive, so nothing is sampled.
    const BalancePlan all = PlanPaths("a.json", {{5, 10}, {10, -5}, {10, 20}}, 8, 1);
    EXPECT_FALSE(all.sampled);
    EXPECT_EQ(all.paths.size(), 8u);

    // Ten gates give 1024 paths, far above the limit of 16. Gate index 3 is the odd one, with its
    // larger leaf on the left, so an extreme path cannot simply be all L or all R.
    std::vector<std::array<int, 2>> gates(10, {1, 2});
    gates[3] = {7, -7};
    const BalancePlan sample = PlanPaths("b.json", gates, 16, 7);
    EXPECT_TRUE(sample.sampled);
    EXPECT_EQ(sample.totalPaths, 1024.0);
    ASSERT_EQ(sample.paths.size(), 16u);
    // The set drops duplicates, so a size of 16 proves that the sampled paths differ, the two
    // extremes included.
    EXPECT_EQ(std::set<std::uint64_t>(sample.paths.begin(), sample.paths.end()).size(), 16u);
    // The fourth letter belongs to gate index 3, where the larger leaf, 7, is the left one.
    EXPECT_EQ(DescribePath(sample.paths[0], 10), "RRRLRRRRRR");  // the larger leaf everywhere
    EXPECT_EQ(DescribePath(sample.paths[1], 10), "LLLRLLLLLL");  // the smaller leaf everywhere
    EXPECT_EQ(PlanPaths("b.json", gates, 16, 7).paths, sample.paths) << "a stated seed gives the same sample";
}

// Makes an outcome by hand, without playing a game. Leaves, trace and gems keep their defaults, so
// tests built on it can only judge wins, men and fights.
PathOutcome Outcome(std::uint64_t path, bool won, int menAtEnd, std::vector<FightRecord> fights = {}) {
    PathOutcome outcome;
    outcome.path = path;
    outcome.won = won;
    outcome.end = won ? "finish" : "wiped out";
    outcome.menAtEnd = menAtEnd;
    outcome.fights = std::move(fights);
    return outcome;
}

TEST(LevelBalanceTest, TheVerdictFailsLevelsThatNoPathOrEveryPathWinsWithAnySeed) {
    struct Case {
        std::vector<PathOutcome> outcomes;
        // Each entry reads as seed, wins, paths played: {8, 1, 2} is one win in two paths with
        // seed 8.
        std::vector<LevelBalance::SeedWins> otherSeeds;
        std::string verdict;
    };
    // The first list holds the outcomes of the main seed. In the fourth case that seed and seed 8
    // both have a win and a loss, so the verdict has to come from seed 9, with no win in two
    // paths.
    const Case cases[] = {
        {{Outcome(0, false, 0), Outcome(1, false, 0)}, {}, "unwinnable: no path wins"},
        {{Outcome(0, true, 3), Outcome(1, true, 9)}, {}, "every path wins: no choice at the gates matters"},
        {{Outcome(0, true, 3), Outcome(1, false, 0)}, {}, ""},
        {{Outcome(0, true, 3), Outcome(1, false, 0)},
         {{8, 1, 2}, {9, 0, 2}},
         "unwinnable with seed 9: no path wins"},
        {{Outcome(0, true, 3), Outcome(1, false, 0)},
         {{8, 2, 2}},
         "every path wins with seed 8: no choice at the gates matters"},
        {{Outcome(0, true, 3), Outcome(1, false, 0)}, {{8, 1, 2}}, ""},
    };
    for (const Case& c : cases) {
        LevelBalance level{PlanPaths("c.json", {{1, 2}}, 64, 1), c.outcomes, c.otherSeeds};
        EXPECT_EQ(level.Verdict(), c.verdict);
        // A level without a problem shows its best margin in the table; a failed one shows the
        // verdict after "PROBLEM: ".
        EXPECT_NE(level.Table().find(c.verdict.empty() ? "best path's margin" : "PROBLEM: " + c.verdict),
                  std::string::npos)
            << level.Table();
    }
}

TEST(LevelBalanceTest, TheBestPathIsTheWinWithTheWidestMarginAndTheWorstTheShortestLoss) {
    // This loss survives one fight and falls in the second, while `nearLoss` falls in the first.
    // The shorter run is the worst path.
    PathOutcome farLoss = Outcome(3, false, 0, {{"crowd 1", 20, 12}, {"crowd 2", 30, 0}});
    PathOutcome nearLoss = Outcome(2, false, 0, {{"crowd 1", 4, 0}});
    // Many men at the end, but only two after the first fight: a narrower margin than 8.
    PathOutcome narrow = Outcome(1, true, 40, {{"crowd 1", 10, 2}});
    // The margin is min(8, 12) = 8, against min(2, 40) = 2 for `narrow`, so 40 men at the end do
    // not make that path the best.
    PathOutcome wide = Outcome(0, true, 12, {{"crowd 1", 20, 8}});
    // The outcomes are listed from path 3 down to path 0, so a result that just took the first
    // entry or the lowest index would be caught.
    LevelBalance level{PlanPaths("d.json", {{1, 2}, {3, 4}}, 64, 1), {farLoss, nearLoss, narrow, wide}, {}};
    EXPECT_EQ(level.Best().path, 0u);
    EXPECT_EQ(level.Best().Margin(), 8);
    EXPECT_EQ(level.Worst().path, 2u);
    EXPECT_EQ(level.Wins(), 2);
}

TEST(BalanceGamesTest, GamesThatPartAtTheGatesTellWhatSeparateGamesTell) {
    LogCapture quiet;
    const BalanceSettings settings = RoadSettings();
    // All three plans stay under the limit of 64, so every path is played: 4 for traps, 2 for
    // fight and 4 for gates.
    std::vector<BalancePlan> plans{PlanPaths("levels/traps.json", {{9, 1}, {-30, 2}}, 64, 1),
                                   PlanPaths("levels/fight.json", {{30, 30}}, 64, 1),
                                   PlanPaths("levels/gates.json", {{5, 20}, {-3, 10}}, 64, 1)};
    const std::vector<std::vector<PathOutcome>> played = PlayPlans(settings, plans, 2);
    ASSERT_EQ(played.size(), plans.size());
    for (std::size_t level = 0; level < plans.size(); ++level) {
        // Results come back in plan order: `played[level][i]` belongs to `plans[level].paths[i]`.
        // The sizes are asserted first because the loop indexes both.
        ASSERT_EQ(played[level].size(), plans[level].paths.size());
        for (std::size_t i = 0; i < plans[level].paths.size(); ++i) {
            const std::uint64_t path = plans[level].paths[i];
            // The same path played by itself is the reference that the parted game has to match.
            const PathOutcome alone = PlayPath(settings, plans[level].file, path, plans[level].Gates());
            const PathOutcome& parted = played[level][i];
            SCOPED_TRACE(plans[level].file + " " + DescribePath(path, plans[level].Gates()));
            EXPECT_EQ(parted.path, path);
            EXPECT_EQ(parted.end, alone.end);
            EXPECT_EQ(parted.won, alone.won);
            EXPECT_EQ(parted.menAtEnd, alone.menAtEnd);
            EXPECT_EQ(parted.leaves, alone.leaves);
            EXPECT_EQ(parted.trace.size(), alone.trace.size());
        }
    }
}

TEST(CrowdChartTest, DrawsOneLinePerPathOverTheRoad) {
    const std::string svg =
        CrowdChartSvg("level <1> & more", {ChartLine{"best", "#2E7CF6", {{0, 1}, {20, 11}, {40, 5}}},
                                           ChartLine{"worst", "#E53935", {{0, 1}, {12, 0}}}});
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("level &lt;1&gt; &amp; more"), std::string::npos);
    std::size_t lines = 0;
    // Each search starts one character past the last hit, so every polyline is counted once.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

/// Runs `throngway levels balance` on the test data folder's road scene: its exit code and output.
std::pair<int, std::string> RunBalanceCommand(const std::string& arguments) {
    // The pipe carries standard output only, so 2>&1 folds the error text in. The shell splits
    // `arguments`, which may thus hold several files and options.
    const std::string command =
        std::string(THRONGWAY_BINARY) + " levels balance --data " + THRONGWAY_TEST_DATA_DIR +
        "/game --scene Road --game-data road_game_data.json --jobs 2 " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // `pclose` waits for the command and returns a wait status, not the exit code. A pipe that
    // failed to open, or a command ended by a signal, gives -1.
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(LevelsBalanceCommandTest, FailsALevelThatEveryPathWinsOrThatIsBrokenAndChartsTheRest) {
    const fs::path charts = fs::temp_directory_path() / ("throngway-charts-" + std::to_string(::getpid()));
    // A chart left from an earlier run would satisfy the existence check below.
    fs::remove_all(charts);
    const auto [fair, fairOutput] = RunBalanceCommand("levels/traps.json --plot " + charts.string());
    EXPECT_EQ(fair, 0) << fairOutput;
    // The two wins are LR and RR, as in the path test above.
    EXPECT_NE(fairOutput.find("levels/traps.json: 2 of 4 paths win"), std::string::npos) << fairOutput;
    EXPECT_TRUE(fs::exists(charts / "traps.svg"));

    const auto [everyPath, everyOutput] = RunBalanceCommand("levels/gates.json");
    EXPECT_EQ(everyPath, 1);
    EXPECT_NE(everyOutput.find("PROBLEM: every path wins"), std::string::npos) << everyOutput;

    // One broken file is enough for exit code 1, even next to a level that passes alone.
    const auto [broken, brokenOutput] =
        RunBalanceCommand("levels/traps.json levels/broken/gate_off_road.json");
    EXPECT_EQ(broken, 1);
    EXPECT_NE(brokenOutput.find("levels/broken/gate_off_road.json: not played"), std::string::npos)
        << brokenOutput;
    fs::remove_all(charts);
}

}  // namespace
}  // namespace tw
