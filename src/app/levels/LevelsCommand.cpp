/*
 * Runs the command line of the level tools, with one subcommand that checks levels and one that
 * plays them. RunLevelsCommand parses the arguments into one LevelsOptions and hands it to
 * RunCheck or RunBalance. Both begin with CheckAll, which loads the game data, settles which
 * levels are meant, and prints each distinct problem once. RunBalance then plans and plays the
 * paths of the levels that came through clean, prints a table for each and writes charts on
 * request. The exit code starts from the check and is only ever raised by what follows.
 */
#include "app/levels/LevelsCommand.h"

#include "app/GameTypes.h"
#include "app/levels/BalanceGames.h"
#include "app/levels/CrowdChart.h"
#include "app/levels/LevelBalance.h"
#include "app/levels/LevelCheck.h"
#include "core/GameData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <set>

namespace tw {
namespace {

namespace fs = std::filesystem;

// The exit codes grow with severity. The last one also covers a command line that cannot be parsed
// and a level file outside the data folder.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_PROBLEM = 1;
constexpr int EXIT_UNREADABLE = 2;

// The parser writes straight into these fields, so an option that is not given keeps the default
// shown here.
struct LevelsOptions {
    std::string dataDir;
    std::vector<std::string> files;
    // 0 means that the option was not given; RunBalance then uses the number of cores.
    int jobs = 0;
    std::string plotDir;
    bool everyPath = false;
    // The total number of seeds, the first one included: 1 means no repeat.
    int seeds = 1;
    // The check uses its gameData too. Its dataDir is filled in from the one above after parsing.
    BalanceSettings balance;
};

/// The data-folder path of a level named on the command line: a file that exists is taken as a
/// path on disk and must lie inside the data folder; anything else is already a data path.
std::optional<std::string> ToDataPath(const std::string& argument, const fs::path& dataDir,
                                      std::string& error) {
    // With an error code, exists does not throw; a path that cannot be examined counts as not
    // existing and is passed on as a data path.
    std::error_code ignored;
    if (!fs::exists(argument, ignored)) {
        return argument;
    }
    // Both sides are made canonical first, so that links and ".." do not spoil the comparison.
    // With the data folder /d/assets, /d/assets/levels/a.json gives levels/a.json, while
    // /d/other/b.json gives ../other/b.json and is refused.
    const fs::path relative =
        fs::weakly_canonical(argument).lexically_relative(fs::weakly_canonical(dataDir));
    // The relative path is empty when no such path exists, for instance between two drives.
    if (relative.empty() || *relative.begin() == "..") {
        error = argument + ": the file is outside the data folder " + dataDir.string() +
                " (choose it with --data)";
        return std::nullopt;
    }
    // Data paths use forward slashes on every platform.
    return relative.generic_string();
}

/// What the check of every named level found, and the gate lists of the clean ones.
struct CheckedLevels {
    int exitCode = EXIT_CLEAN;
    // Entry i belongs to entry i of results, and RunBalance relies on that. Arguments refused by
    // ToDataPath are in neither list, and both stay empty when the game data fails to load.
    std::vector<std::string> files;
    std::vector<LevelCheckResult> results;
    std::set<std::string>
        lines;  // printed once each: a level named through the game data fails them all alike
};

CheckedLevels CheckAll(const LevelsOptions& options, const std::string& gameDataPath) {
    CheckedLevels checked;
    RegisterAllTypes();
    LogCapture quiet;  // the game's own log lines are not the check's report
    Engine engine(options.dataDir);
    // The set remembers what was printed; its size later serves as the number of problems.
    const auto print = [&checked](const std::string& line) {
        if (checked.lines.insert(line).second) {
            std::cout << line << "\n";
        }
    };
    // The game data names every level, and switch zones name the game data back: the game loads
    // them all at once, and so does the check, before it looks at each level on its own.
    LoadErrors errors;
    // Read on its own before the real load, so that an unreadable record exits with 2 and one with
    // bad contents with 1.
    if (!engine.Assets().ReadJson(gameDataPath, errors)) {
        for (const LoadError& error : errors.All()) {
            print(error.file + ": cannot be read: expected " + error.expected);
        }
        checked.exitCode = EXIT_UNREADABLE;
        return checked;
    }
    std::shared_ptr<const GameData> gameData;
    {
        // A capture of its own, limited to this block, so that the lines looked at are those of
        // this load.
        LogCapture loaderLog;
        gameData = engine.Assets().Load<GameData>(gameDataPath, errors);
        for (const LogLine& line : loaderLog.Lines()) {
            if (line.level != LogLevel::Info) {
                print(gameDataPath + ": the loader warns: " + Log::StripColorTags(line.text));
                checked.exitCode = EXIT_PROBLEM;
            }
        }
    }
    if (!gameData) {
        // The game would not start: these are its loader's own lines, each with its file.
        for (const LoadError& error : errors.All()) {
            print(error.file + ": " + (error.jsonPath.empty() ? "" : "at " + error.jsonPath + ": ") +
                  "expected " + error.expected);
        }
        checked.exitCode = EXIT_PROBLEM;
        return checked;
    }
    // Only an empty command line selects all levels. When every named file is refused, nothing is
    // checked.
    if (options.files.empty()) {
        for (const TemplateRef<Level>& level : gameData->LevelPrefabs()) {
            checked.files.push_back(level.Path());
        }
    }
    for (const std::string& argument : options.files) {
        std::string error;
        if (std::optional<std::string> path = ToDataPath(argument, options.dataDir, error)) {
            checked.files.push_back(*path);
        } else {
            // A refused argument does not stop the others from being checked.
            print(error);
            checked.exitCode = EXIT_UNREADABLE;
        }
    }
    for (const std::string& file : checked.files) {
        LevelCheckResult result = CheckLevel(engine.Assets(), file, gameData.get());
        for (const LevelProblem& problem : result.problems) {
            print(problem.Describe());
        }
        // Unreadable overrides any earlier code, while a problem only replaces a clean one. A
        // broken level after an unreadable one therefore leaves the code at 2.
        if (result.unreadable) {
            checked.exitCode = EXIT_UNREADABLE;
        } else if (!result.problems.empty() && checked.exitCode == EXIT_CLEAN) {
            checked.exitCode = EXIT_PROBLEM;
        }
        checked.results.push_back(std::move(result));
    }
    return checked;
}

int RunCheck(const LevelsOptions& options) {
    const CheckedLevels checked = CheckAll(options, options.balance.gameData);
    // Counts distinct printed lines, not LevelProblem entries: the same text found twice is one
    // problem.
    const std::size_t problems = checked.lines.size();
    std::cout << checked.results.size() << (checked.results.size() == 1 ? " level" : " levels")
              << " checked, " << problems << (problems == 1 ? " problem" : " problems") << "\n";
    return checked.exitCode;
}

// Draws the best and the worst path of a level into one chart. It needs at least one outcome,
// which RunBalance makes sure of.
void WriteChart(const fs::path& folder, const LevelBalance& level) {
    const PathOutcome& best = level.Best();
    const PathOutcome& worst = level.Worst();
    const int gates = level.plan.Gates();
    const auto label = [gates](const char* which, const PathOutcome& outcome) {
        return std::string(which) + " " + DescribePath(outcome.path, gates) +
               (outcome.won ? " (won)" : " (lost)");
    };
    const std::string svg = CrowdChartSvg(level.plan.file + ": the crowd along the road",
                                          {ChartLine{label("best", best), "#2E7CF6", best.trace},
                                           ChartLine{label("worst", worst), "#E53935", worst.trace}});
    // A failure here is not reported by itself, because opening the file then fails and the test
    // below says so.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // Only the level's base name is kept: levels/a.json becomes a.svg in the chosen folder.
    const fs::path file = folder / (fs::path(level.plan.file).stem().string() + ".svg");
    std::ofstream out(file);
    out << svg;
    // A stream that could not be opened fails the write as well, so one test serves both. The exit
    // code is not affected.
    if (!out) {
        std::cout << file.string() << ": the chart cannot be written\n";
    }
}

int RunBalance(const LevelsOptions& options) {
    const CheckedLevels checked = CheckAll(options, options.balance.gameData);
    int exitCode = checked.exitCode;
    std::vector<LevelBalance> levels;
    for (std::size_t i = 0; i < checked.results.size(); ++i) {
        // A level with any problem is left out, but its problem is already in the exit code
        // through CheckAll.
        if (checked.results[i].Clean()) {
            levels.push_back(LevelBalance{PlanPaths(checked.files[i], checked.results[i].gateLeaves,
                                                    options.balance.maxPaths, options.balance.seed),
                                          {},
                                          {}});
        } else {
            std::cout << checked.files[i] << ": not played, the level check found problems\n";
        }
    }
    // Plans are in the order of the levels, and the outcomes are matched to the levels by that
    // same index.
    std::vector<BalancePlan> plans;
    std::size_t games = 0;
    for (const LevelBalance& level : levels) {
        plans.push_back(level.plan);
        // Counts each path once, however many seeds it is played with.
        games += level.plan.paths.size();
    }
    const int jobs = options.jobs > 0 ? options.jobs : AvailableCores();
    // A steady clock, so that a change of the system time during the games cannot distort the
    // duration.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::vector<PathOutcome>> outcomes = PlayPlans(options.balance, plans, jobs);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].outcomes = std::move(outcomes[i]);
    }
    // The same paths again with other seeds: the traps' and the men's random phases move close calls.
    for (int extra = 1; extra < options.seeds; ++extra) {
        // Only the seed changes and the plans are not drawn again, so the win counts compare the
        // same paths. With seed 12345 and --seeds 3 the repeats use 12346 and 12347.
        BalanceSettings settings = options.balance;
        settings.seed = options.balance.seed + static_cast<std::uint32_t>(extra);
        const std::vector<std::vector<PathOutcome>> again = PlayPlans(settings, plans, jobs);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Only the number of wins is kept from a repeat; the tables and charts show the first
            // seed's games.
            const int wins = static_cast<int>(std::count_if(
                again[i].begin(), again[i].end(), [](const PathOutcome& outcome) { return outcome.won; }));
            levels[i].otherSeeds.push_back(
                LevelBalance::SeedWins{settings.seed, wins, static_cast<int>(again[i].size())});
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const LevelBalance& level : levels) {
        std::cout << "\n" << level.Table(options.everyPath);
        // A verdict raises a clean code to 1 but never hides a code of 2 from the check.
        if (!level.Verdict().empty() && exitCode == EXIT_CLEAN) {
            exitCode = EXIT_PROBLEM;
        }
        if (!options.plotDir.empty() && !level.outcomes.empty()) {
            WriteChart(options.plotDir, level);
        }
    }
    std::cout << "\n"
              << games << (games == 1 ? " path of " : " paths of ") << levels.size()
              << (levels.size() == 1 ? " level" : " levels") << " played in " << std::fixed
              << std::setprecision(1) << seconds << " s, " << jobs << " games at a time"
              << (options.seeds > 1 ? ", with each of " + std::to_string(options.seeds) + " seeds" : "")
              << "\n";
    return exitCode;
}

// Both subcommands bind the same fields. That causes no clash, because exactly one subcommand is
// required.
void AddShared(CLI::App& command, LevelsOptions& options) {
    command.add_option("files", options.files, "Level files (default: every level the game data lists)");
    command.add_option("--data", options.dataDir, "The assets folder")->check(CLI::ExistingDirectory);
    command.add_option("--game-data", options.balance.gameData,
                       "The game data record, inside the assets folder");
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& arguments, const std::string& defaultDataDir) {
    LevelsOptions options;
    options.dataDir = defaultDataDir;
    CLI::App app("The level designers' tools: check levels and play every way through them.",
                 "throngway levels");
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check",
                                         "Check levels as the game loads them: one line per problem, exit 1 "
                                         "on a problem, 2 on an unreadable file");
    AddShared(*check, options);
    CLI::App* balance = app.add_subcommand(
        "balance",
        "Play every combination of gate leaves headless and tell which win (exit 1 when a level is "
        "broken, unwinnable or won by every path)");
    AddShared(*balance, options);
    balance
        ->add_option("--jobs", options.jobs, "Games played at once, one process each (default: every core)")
        ->check(CLI::PositiveNumber);
    balance
        ->add_option("--max-paths", options.balance.maxPaths,
                     "Play a random sample of this many paths when a level has more (default 128)")
        ->check(CLI::Range(2, 1 << 20));
    balance->add_option("--plot", options.plotDir,
                        "Write a chart per level of the crowd along the road into DIR");
    balance->add_flag("--all", options.everyPath, "List every played path, from the best to the worst");
    balance->add_option("--seed", options.balance.seed, "Seed of the games' random source");
    balance
        ->add_option(
            "--seeds", options.seeds,
            "Play the paths again with the next N-1 seeds too; a level fails when it is unwinnable or "
            "won by every path with any of them")
        ->check(CLI::Range(1, 100));
    balance->add_option("--dt", options.balance.dt, "Frame time of the games, in seconds")
        ->check(CLI::Range(0.001, 0.1));
    balance->add_option("--scene", options.balance.scene, "The gameplay scene the games start in");

    // CLI11 takes a vector of arguments last one first: "check a.json" has to be passed as
    // "a.json", "check".
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return EXIT_CLEAN;
    } catch (const CLI::ParseError& error) {
        // Some of the library's exceptions only ask for information and carry exit code 0; they
        // are answered with the help text and count as success.
        if (error.get_exit_code() == 0) {
            std::cout << app.help();
            return EXIT_CLEAN;
        }
        std::string text = error.what();
        // Removes the line break at the end of some messages, so that the hint that follows stays
        // on the same line.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        std::cerr << "throngway levels: " << text << " (see throngway levels --help)\n";
        return EXIT_UNREADABLE;
    }
    // Copied only now, since --data may have replaced the default while parsing.
    options.balance.dataDir = options.dataDir;
    return check->parsed() ? RunCheck(options) : RunBalance(options);
}

}  // namespace tw
