/*
 * Runs the built game through a shell in cases where it must refuse to start, and checks the exit
 * code, the length of the message and its wording.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace tw {
namespace {

// Runs the game binary with its standard error in the output; the exit code and what it printed.
std::pair<int, std::string> RunCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in pieces of up to 511 characters, which join up again
    // here.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    // An exit code exists only after a normal exit; anything else becomes -1, which no expected
    // code matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(WindowedRunCommandLine, WithoutAWindowToDrawInTheGameSaysSoInOneLineAndExitsWithTwo) {
    struct Case {
        std::string arguments;
        std::string says;
    };
    // Unsetting these variables makes the first two cases find no display even when the tests run
    // on a desktop.
    const std::string binary =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + THRONGWAY_BINARY;
    const Case cases[] = {
        {" --frames 3 --prefs :memory:", "run it with --headless"},
        {" --frames 3 --prefs :memory: --screenshot shot.png", "run it with --headless"},
        {" --headless --frames 3 --prefs :memory: --screenshot shot.png", "--screenshot needs the window"},
    };
    for (const Case& c : cases) {
        const auto [code, output] = RunCommand(binary + c.arguments);
        EXPECT_EQ(code, 2) << c.arguments << ": " << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.arguments << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.arguments << ": " << output;
    }
}

}  // namespace
}  // namespace tw
