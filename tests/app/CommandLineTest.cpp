#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tw {
namespace {

TEST(CommandLineTest, ReadsEveryOptionOfAHeadlessRun) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"--headless", "--scene", "CoreScene_Demo", "--prefs", ":memory:", "--seed", "7", "--seconds",
                          "2.5", "--dt", "0.02", "--autoplay", "--record", "/tmp/x.jsonl"},
                         THRONGWAY_TEST_DATA_DIR);
    ASSERT_TRUE(parsed.options) << parsed.message;
    const Options& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "CoreScene_Demo");
    EXPECT_EQ(o.prefs, ":memory:");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.record, "/tmp/x.jsonl");
    EXPECT_EQ(o.dataDir, THRONGWAY_TEST_DATA_DIR);
}

TEST(CommandLineTest, BadCommandLinesGetOneLineAndExitCodeTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames", "ten"},
        {"--frames", "10", "--seconds", "1"},
        {"--dt", "5"},
        {"--input", "/no/such/script.jsonl"},
        {"--data", "/no/such/folder"},
        {"--scene"},
    };
    for (const auto& arguments : bad) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments, THRONGWAY_TEST_DATA_DIR);
        EXPECT_FALSE(parsed.options) << arguments.front();
        EXPECT_EQ(parsed.exitCode, 2) << arguments.front();
        EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
        EXPECT_EQ(parsed.message.rfind("throngway: ", 0), 0u) << parsed.message;
    }
    const ParsedCommandLine help = ParseCommandLine({"--help"}, THRONGWAY_TEST_DATA_DIR);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--autoplay"), std::string::npos);
}

/// Runs the game binary and returns its exit code and everything it wrote.
std::pair<int, std::string> RunGame(const std::string& arguments) {
    const std::string command = std::string(THRONGWAY_BINARY) + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLineTest, TheGameRunsASceneHeadlessAndRefusesAMissingOne) {
    const std::string data = std::string("--data ") + THRONGWAY_TEST_DATA_DIR + "/game --prefs :memory: --headless";
    const auto [ok, okOutput] = RunGame(data + " --scene Game --frames 30");
    EXPECT_EQ(ok, 0) << okOutput;

    const auto [missing, missingOutput] = RunGame(data + " --scene NoSuchScene --frames 3");
    EXPECT_EQ(missing, 2);
    EXPECT_NE(missingOutput.find("there is no scene \"NoSuchScene\""), std::string::npos) << missingOutput;

    const auto [flag, flagOutput] = RunGame("--headless --no-such-flag");
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(std::count(flagOutput.begin(), flagOutput.end(), '\n'), 1) << flagOutput;
}

}  // namespace
}  // namespace tw
