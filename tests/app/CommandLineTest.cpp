/*
 * Tests the command line at two levels. The first tests call ParseCommandLine in the test process
 * and inspect the options, exit code and message it returns. The later ones start the real game
 * binary through RunGame and judge only its exit code, its output and the files it writes. Tests
 * that need broken input build it in the temporary directory, either as a changed copy of the test
 * game's data or as an input script.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tw {
namespace {

TEST(CommandLineTest, ReadsEveryOptionOfAHeadlessRun) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"--headless", "--scene", "CoreScene_Demo", "--prefs", ":memory:", "--seed", "7",
                          "--seconds", "2.5", "--dt", "0.02", "--autoplay", "--record", "/tmp/x.jsonl"},
                         THRONGWAY_TEST_DATA_DIR);
    // ASSERT rather than EXPECT: it leaves the test here on failure, before the empty optional is
    // dereferenced below.
    ASSERT_TRUE(parsed.options) << parsed.message;
    const Options& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "CoreScene_Demo");
    EXPECT_EQ(o.prefs, ":memory:");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.seconds, 2.5);
    // The run length was given in seconds, so the frame limit stays unset; the next test shows
    // that giving both is refused.
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.record, "/tmp/x.jsonl");
    EXPECT_EQ(o.dataDir, THRONGWAY_TEST_DATA_DIR);
}

TEST(CommandLineTest, BadCommandLinesGetOneLineAndExitCodeTwo) {
    // Each entry breaks a different rule: an unknown option, a word for a number, two run limits
    // at once, a step above 1, an unknown log word, a minus with no name after it, a script and a
    // folder that do not exist, and an option without its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames", "ten"},
        {"--frames", "10", "--seconds", "1"},
        {"--dt", "5"},
        {"--log", "loud"},
        {"--log", "-"},
        {"--input", "/no/such/script.jsonl"},
        {"--data", "/no/such/folder"},
        {"--scene"},
    };
    for (const auto& arguments : bad) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments, THRONGWAY_TEST_DATA_DIR);
        EXPECT_FALSE(parsed.options) << arguments.front();
        EXPECT_EQ(parsed.exitCode, 2) << arguments.front();
        EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(parsed.message.rfind("throngway: ", 0), 0u) << parsed.message;
    }
    const ParsedCommandLine help = ParseCommandLine({"--help"}, THRONGWAY_TEST_DATA_DIR);
    // Help also arrives in the message, but with exit code 0, which tells it apart from a refusal.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--autoplay"), std::string::npos);
}

TEST(CommandLineTest, NumbersThatAreNotFiniteOrOutOfRangeAreRefusedAsAPersonWouldSayIt) {
    // The first case spells out the whole message; the others hold only a part, which is why the
    // loop searches instead of comparing. The values aim at gaps in number parsing: nan fails
    // every ordered comparison, 1e999 overflows a double, 5s has trailing text, 0x1p-3 is 0.125
    // and in range but written in hexadecimal, and 4294967296 is one more than 32 bits can hold.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--seconds", "nan"},
         "throngway: --seconds must be a number greater than 0, not \"nan\" (see --help)"},
        {{"--seconds", "inf"}, "--seconds must be a number greater than 0"},
        {{"--seconds", "1e999"}, "--seconds must be a number greater than 0"},
        {{"--seconds", "0"}, "--seconds must be a number greater than 0, not \"0\""},
        {{"--seconds", "-3"}, "--seconds must be a number greater than 0"},
        {{"--seconds", "5s"}, "--seconds must be a number greater than 0"},
        {{"--dt", "nan"}, "--dt must be a number of seconds from 0.0001 to 1, not \"nan\""},
        {{"--dt", "-inf"}, "--dt must be a number of seconds from 0.0001 to 1"},
        {{"--dt", "0"}, "--dt must be a number of seconds from 0.0001 to 1"},
        {{"--dt", "0x1p-3"}, "--dt must be a number of seconds from 0.0001 to 1"},
        {{"--frames", "0"}, "--frames must be a whole number greater than 0, not \"0\""},
        {{"--frames", "-1"}, "--frames must be a whole number greater than 0"},
        {{"--frames", "1e3"}, "--frames must be a whole number greater than 0"},
        {{"--frames", "99999999999999999999999"}, "--frames must be a whole number greater than 0"},
        {{"--seed", "4294967296"}, "--seed must be a whole number from 0 to 4294967295"},
        {{"--seed", "nan"}, "--seed must be a whole number from 0 to 4294967295"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments, THRONGWAY_TEST_DATA_DIR);
        EXPECT_FALSE(parsed.options) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
        EXPECT_LT(parsed.message.size(), 120u) << "one readable line: " << parsed.message;
    }
    // The bounds themselves are allowed.
    const ParsedCommandLine edges =
        ParseCommandLine({"--dt", "1", "--seconds", "1e-9", "--seed", "4294967295"}, THRONGWAY_TEST_DATA_DIR);
    // The step of 1 and the seed of 4294967295 are inclusive limits. Seconds only have to be above
    // 0, so the tiny 1e-9 stands for that open end.
    ASSERT_TRUE(edges.options) << edges.message;
    EXPECT_EQ(edges.options->dt, 1.0f);
    EXPECT_EQ(edges.options->seed, 4294967295u);
}

TEST(CommandLineTest, WithoutASeedEachRunDrawsItsOwnAndHelpShowsEveryDefault) {
    const ParsedCommandLine first = ParseCommandLine({}, THRONGWAY_TEST_DATA_DIR);
    const ParsedCommandLine second = ParseCommandLine({}, THRONGWAY_TEST_DATA_DIR);
    ASSERT_TRUE(first.options && second.options);
    EXPECT_TRUE(first.options->seedDrawn);
    // Two draws of 32 bits agree once in four billion times.
    EXPECT_NE(first.options->seed, second.options->seed);
    const ParsedCommandLine given = ParseCommandLine({"--seed", "12345"}, THRONGWAY_TEST_DATA_DIR);
    // seedDrawn tells a seed the parser picked from one the user gave.
    EXPECT_FALSE(given.options->seedDrawn);

    const std::string help = ParseCommandLine({"--help"}, THRONGWAY_TEST_DATA_DIR).message;
    // These pieces of help text describe defaults and log options, so rewording the help means
    // updating this list.
    for (const char* shown : {"a fresh seed each run", "1/60", "~/.local/share/Throngway/Throngway/",
                              "goes on until the game quits", "--log warn", "--log -fight", "--log-file",
                              "every run goes on from the last one", ":memory:"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
    }
}

TEST(CommandLineTest, LogViewsCombineInOrder) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"--log", "-fight", "--log", "warn,-bossfight", "--log-file", "/tmp/run.log"},
                         THRONGWAY_TEST_DATA_DIR);
    ASSERT_TRUE(parsed.options) << parsed.message;
    ASSERT_TRUE(parsed.options->logFilter);
    const LogFilter& filter = *parsed.options->logFilter;
    // This line and the next are warnings, so the warn level alone would let them through; they
    // are hidden by -fight and -bossfight, which shows that the second --log adds to the first.
    // The Gate line falls to the level, and the Store line passes both tests.
    EXPECT_FALSE(filter.Shows(LogLevel::Warning, "[Fight Debug] Total Fight Pairs: 3"));
    EXPECT_FALSE(filter.Shows(LogLevel::Warning, "[BossFight] Boss defeated!"));
    EXPECT_FALSE(filter.Shows(LogLevel::Info, "Gate 1 Catalysed: Value = 10"));
    EXPECT_TRUE(filter.Shows(LogLevel::Warning, "Store: something"));
    EXPECT_EQ(parsed.options->logFile, "/tmp/run.log");
    // Without --log the filter stays empty, so a caller can tell that none was asked for.
    EXPECT_FALSE(ParseCommandLine({}, THRONGWAY_TEST_DATA_DIR).options->logFilter);
}

/// Runs the game binary and returns its exit code and everything it wrote.
std::pair<int, std::string> RunGame(const std::string& arguments) {
    // The command goes through the shell, so spaces in the arguments split them, and 2>&1 brings
    // the error stream into the same output.
    const std::string command = std::string(THRONGWAY_BINARY) + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    // The status from pclose is encoded and has to be unpacked. An abnormal end becomes -1, which
    // matches neither the 0 nor the 2 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLineTest, TheGameRunsASceneHeadlessAndRefusesAMissingOne) {
    const std::string data =
        std::string("--data ") + THRONGWAY_TEST_DATA_DIR + "/game --prefs :memory: --headless";
    const auto [ok, okOutput] = RunGame(data + " --scene Game --frames 30");
    EXPECT_EQ(ok, 0) << okOutput;

    const auto [missing, missingOutput] = RunGame(data + " --scene NoSuchScene --frames 3");
    EXPECT_EQ(missing, 2);
    EXPECT_NE(missingOutput.find("there is no scene \"NoSuchScene\""), std::string::npos) << missingOutput;

    const auto [flag, flagOutput] = RunGame("--headless --no-such-flag");
    EXPECT_EQ(flag, 2);
    // Exactly one line break means the refusal is a single line, with no usage text or log lines
    // around it.
    EXPECT_EQ(std::count(flagOutput.begin(), flagOutput.end(), '\n'), 1) << flagOutput;
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

namespace fs = std::filesystem;

// A copy of the test game's data folder with its game data replaced.
std::string DataWithGameData(const std::string& name, const std::string& gameData) {
    const fs::path folder = fs::path(testing::TempDir()) / ("throngway_data_" + name);
    // Clears what an interrupted run may have left: fs::copy without an overwrite option reports
    // an error when a file already exists.
    fs::remove_all(folder);
    fs::copy(fs::path(THRONGWAY_TEST_DATA_DIR) / "game", folder, fs::copy_options::recursive);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(folder / "game_data.json", std::ios::trunc) << gameData;
    return folder.string();
}

std::string GameDataText() {
    std::ifstream file(fs::path(THRONGWAY_TEST_DATA_DIR) / "game" / "game_data.json");
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records the failure but does not stop, so the text is returned unchanged here;
    // replace at npos would throw. Only the first occurrence is replaced.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(CommandLineTest, GameDataThatCannotBePlayedExitsTwoSayingWhy) {
    const std::string original = GameDataText();
    const struct {
        const char* name;
        std::string gameData;
        const char* said;
    } cases[] = {
        {"no_levels", Replaced(original, R"(["levels/gates.json", "levels/fight.json"])", "[]"),
         "has no levels"},
        {"empty", "", "game_data.json: at line 1, column 1: expected valid JSON"},
        {"overflow", Replaced(original, "\"_cameraSpeed\": 5", "\"_cameraSpeed\": 1e999"),
         "game_data.json: at line 19, column "},
        {"infinite_speed", Replaced(original, "\"_cameraSpeed\": 5", "\"_cameraSpeed\": 1e300"),
         "/_cameraSpeed: expected a number within the range of a float"},
    };
    for (const auto& c : cases) {
        const std::string data = DataWithGameData(c.name, c.gameData);
        const auto [code, output] =
            RunGame("--headless --prefs :memory: --scene Game --frames 30 --data " + data);
        EXPECT_EQ(code, 2) << c.name << "\n" << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.name << "\n" << output;
        fs::remove_all(data);
    }
}

TEST(CommandLineTest, ABrokenInputScriptExitsTwoNamingItsLine) {
    const fs::path script = fs::path(testing::TempDir()) / "throngway_overflow.jsonl";
    std::ofstream(script)
        << "{\"frame\": 1, \"tap\": \"A\"}\n{\"frame\": 2, \"axis\": \"H\", \"value\": 1e999}\n";
    const std::string data = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    const auto [code, output] = RunGame("--headless --prefs :memory: --scene Game --frames 3 --data " + data +
                                        " --input " + script.string());
    EXPECT_EQ(code, 2) << output;
    EXPECT_NE(output.find(script.string() + ":2: expected one JSON object"), std::string::npos) << output;
    EXPECT_NE(output.find("number overflow"), std::string::npos) << output;

    // A file of junk: the first few bad lines and how many more there are.
    {
        // The enclosing braces close this stream, so all ten lines are on disk before the game
        // reads the script.
        std::ofstream junkFile(script, std::ios::trunc);
        for (int line = 0; line < 10; ++line) {
            junkFile << "x\n";
        }
    }
    const auto [junk, junkOutput] = RunGame("--headless --prefs :memory: --scene Game --frames 3 --data " +
                                            data + " --input " + script.string());
    EXPECT_EQ(junk, 2);
    // Of ten bad lines the first five are named, the sixth is not, and the remaining 10 - 5 = 5
    // are only counted.
    EXPECT_NE(junkOutput.find(script.string() + ":5: "), std::string::npos) << junkOutput;
    EXPECT_EQ(junkOutput.find(script.string() + ":6: "), std::string::npos) << junkOutput;
    EXPECT_NE(junkOutput.find("(and 5 more bad lines)"), std::string::npos) << junkOutput;
}

TEST(CommandLineTest, AHeadlessRunPrintsItsSeedAndASummaryAndTheLogFileGetsEveryLine) {
    const std::string data = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    const fs::path logFile = fs::path(testing::TempDir()) / "throngway_run.log";
    const auto [code, output] =
        RunGame("--headless --prefs :memory: --scene Game --frames 30 --log error --data " + data +
                " --log-file " + logFile.string());
    EXPECT_EQ(code, 0) << output;
    // The error level silences the console, yet the info lines checked below still reach the log
    // file: the filter does not apply to it.
    EXPECT_EQ(output, "") << "--log error shows no info line";
    std::ifstream file(logFile);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.rfind("[info] seed ", 0), 0u) << written;
    EXPECT_NE(written.find("[info] Run over: 0 levels played"), std::string::npos) << written;

    const auto [seeded, seededOutput] =
        RunGame("--headless --prefs :memory: --scene Game --frames 3 --seed 77 --data " + data);
    EXPECT_EQ(seeded, 0);
    // The line break in the expected text pins the whole number, so a seed of 770 would not match.
    EXPECT_EQ(seededOutput.rfind("[info] seed 77\n", 0), 0u) << seededOutput;
}

}  // namespace
}  // namespace tw
