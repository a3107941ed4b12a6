// The level check: one broken level file per kind of problem, each getting its one clear line.

#include "app/GameTypes.h"
#include "app/levels/LevelCheck.h"
#include "core/GameData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace tw {
namespace {

// Used both by the fixture's engine and by the command line, so the two look at the same files.
const std::string GAME_DATA_DIR = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";

class LevelCheckTest : public ::testing::Test {
protected:
    // The types are registered before the game data is loaded. The load is checked with EXPECT
    // because a fatal assertion cannot return from a constructor; after a failure the test body
    // still runs, with a null `_gameData`.
    LevelCheckTest() : _engine(GAME_DATA_DIR) {
        RegisterAllTypes();
        LoadErrors errors;
        _gameData = _engine.Assets().Load<GameData>("game_data.json", errors);
        EXPECT_TRUE(_gameData) << errors.Describe();
    }

    // Only a raw pointer is passed on; the fixture's `_gameData` keeps the data alive for the
    // call.
    LevelCheckResult Check(const std::string& file) {
        return CheckLevel(_engine.Assets(), file, _gameData.get());
    }

    // Declared before the engine, so it is built first and destroyed last and covers the engine's
    // whole life.
    LogCapture _quiet;
    Engine _engine;
    std::shared_ptr<const GameData> _gameData;
};

// One row of the table. `object` has to equal the reported path exactly, and is empty when the
// problem names no object; `says` only has to occur within the message.
struct BrokenLevel {
    const char* file;    // under levels/broken/
    const char* object;  // the object the line names
    const char* says;    // what the line says
};

TEST_F(LevelCheckTest, EachKindOfProblemGetsItsOneClearLine) {
    // Several rows sit right at a limit: index 2 is the first one outside 2 entries, because
    // indices start at 0, and a start count of 301 is the first above 300.
    const BrokenLevel cases[] = {
        {"missing_template.json", "at /children/0/template",
         "an existing file \"templates/no_such_gate.json\""},
        {"broken_object_reference.json", "at /children/0/components/1/_deathPoint",
         "an object of this template"},
        {"enemy_character_index.json", "Enemies",
         "enemy character index 3 is outside EnemyCharacterPrefabs (1 entry)"},
        {"switch_character_index.json", "Switch", "characterIndex 2 is outside CharacterPrefabs (2 entries)"},
        {"switch_blood_colour_index.json", "Switch", "characterIndex 2 is outside BloodColors (2 entries)"},
        {"crowd_over_capacity.json", "Horde", "start count 301 is above the crowd capacity of 300"},
        {"gates_out_of_order.json", "Gate 2",
         "gates not ordered along the road: at z 10 it comes after \"Gate 1\" at z 20"},
        {"obstacle_without_death_point.json", "Blade", "death obstacle without a death point"},
        {"obstacle_without_clip.json", "Blade", "death obstacle without a clip"},
        {"obstacle_without_animator.json", "Blade", "death obstacle without an animator"},
        {"no_finish_no_boss.json", "Endless Road", "neither a finish nor a boss"},
        {"boss_without_data.json", "Boss", "boss without BossData"},
        {"boss_without_label.json", "Boss", "boss without a label"},
        {"crowd_off_road.json", "Enemies", "crowd placed off the road: x 4"},
        {"gate_off_road.json", "Gate 1", "gate placed off the road: x -3.5"},
        {"trap_beyond_finish.json", "Blade",
         "trap placed off the road: z 40 is beyond the finish line at z 30"},
        {"no_level.json", "Just A Road", "the root object carries no Level"},
        {"value_clamped.json", "", "the loader warns: Crowd._startCount = -3 is below its allowed minimum 0"},
    };
    for (const BrokenLevel& broken : cases) {
        const std::string file = std::string("levels/broken/") + broken.file;
        const LevelCheckResult result = Check(file);
        // Exactly one problem is required, so a mistake reported twice, or a side effect reported
        // as a second problem, fails here. The assertion also guards `front()`.
        ASSERT_EQ(result.problems.size(), 1u) << file;
        const LevelProblem& problem = result.problems.front();
        EXPECT_FALSE(result.unreadable) << file;
        EXPECT_EQ(problem.file, file);
        EXPECT_EQ(problem.objectPath, broken.object) << file;
        EXPECT_NE(problem.message.find(broken.says), std::string::npos) << file << ": " << problem.message;
        const std::string object = broken.object;
        // The line must start with file and object, such as "levels/broken/gate_off_road.json:
        // Gate 1: ". With an empty object that part is left out, without a stray colon.
        EXPECT_EQ(problem.Describe().rfind(file + ": " + (object.empty() ? "" : object + ": "), 0), 0u)
            << problem.Describe();
    }
}

TEST_F(LevelCheckTest, SoundLevelsAreCleanAndTellTheirGatesInRoadOrder) {
    for (const char* file :
         {"levels/gates.json", "levels/fight.json", "levels/traps.json", "levels/boss.json"}) {
        const LevelCheckResult result = Check(file);
        EXPECT_TRUE(result.Clean()) << file << ": "
                                    << (result.problems.empty() ? "" : result.problems.front().Describe());
    }
    const LevelCheckResult traps = Check("levels/traps.json");
    ASSERT_EQ(traps.gateLeaves.size(), 2u);
    // Each pair is left leaf, then right leaf. Balance plans take their gates in the same form.
    EXPECT_EQ(traps.gateLeaves[0], (std::array<int, 2>{9, 1}));
    EXPECT_EQ(traps.gateLeaves[1], (std::array<int, 2>{-30, 2}));
}

TEST_F(LevelCheckTest, AFileThatCannotBeReadIsToldApart) {
    // Three ways to be unreadable: text that is not JSON, a file that does not exist and a path
    // that climbs out of the data folder.
    for (const char* file :
         {"levels/broken/not_json.json", "levels/broken/no_such_level.json", "../outside.json"}) {
        const LevelCheckResult result = Check(file);
        EXPECT_TRUE(result.unreadable) << file;
        ASSERT_EQ(result.problems.size(), 1u) << file;
        EXPECT_NE(result.problems.front().message.find("cannot be read"), std::string::npos) << file;
    }
}

/// Runs `throngway levels check` on the test data folder: its exit code and what it printed.
std::pair<int, std::string> RunCheckCommand(const std::string& arguments) {
    // Error text is folded into the output, so a test can search both. `arguments` may hold
    // several words, or be empty.
    const std::string command =
        std::string(THRONGWAY_BINARY) + " levels check --data " + GAME_DATA_DIR + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    // -1 stands for a command that did not exit normally and cannot be mistaken for an exit code,
    // which is never negative.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

int ExitCodeOf(const std::string& arguments) {
    return RunCheckCommand(arguments).first;
}

TEST(LevelsCheckCommandTest, ExitsZeroWhenCleanOneOnAProblemTwoOnAnUnreadableFile) {
    EXPECT_EQ(ExitCodeOf("levels/traps.json levels/fight.json"), 0);
    EXPECT_EQ(ExitCodeOf("levels/traps.json levels/broken/gate_off_road.json"), 1);
    EXPECT_EQ(ExitCodeOf(GAME_DATA_DIR + "/levels/broken/crowd_off_road.json"), 1);  // a path on disk
    // The more serious code wins: the first file alone would give 1, the unreadable one raises the
    // result to 2.
    EXPECT_EQ(ExitCodeOf("levels/broken/gate_off_road.json levels/broken/not_json.json"), 2);
    EXPECT_EQ(ExitCodeOf("/etc/hostname"), 2);  // outside the data folder
    // A wrong option shares code 2 with unreadable files.
    EXPECT_EQ(ExitCodeOf("--no-such-flag"), 2);
}

TEST(LevelsCheckCommandTest, WithNoFileEveryLevelOfTheGameDataIsCheckedAndABrokenOneIsNamed) {
    // With no level file named, the levels come from the game data record given here.
    const auto [code, output] = RunCheckCommand("--game-data records/lists_a_broken_level.json");
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find(
                  "levels/broken/missing_template.json: at /children/0/template: expected an existing file"),
              std::string::npos)
        << output;
    // Without any argument the default game data is used, which lists two levels.
    const auto [cleanCode, cleanOutput] = RunCheckCommand("");
    EXPECT_EQ(cleanCode, 0) << cleanOutput;
    EXPECT_NE(cleanOutput.find("2 levels checked, 0 problems"), std::string::npos) << cleanOutput;
}

}  // namespace
}  // namespace tw
