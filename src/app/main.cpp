/*
 * Chooses between the level tools, the windowed game and a headless session, and turns the result
 * into an exit code. Logging is set up before either kind of game starts, so its messages already
 * obey the chosen filter and file.
 */
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/levels/LevelsCommand.h"
#include "app/WindowedRun.h"
#include "platform/log/Log.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef THRONGWAY_DEFAULT_DATA_DIR
// Used only when the build does not define a directory itself.
#define THRONGWAY_DEFAULT_DATA_DIR "assets"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#if !defined(__EMSCRIPTEN__)  // the level tools fork processes: a designer's desktop tool, not the page's
    if (!arguments.empty() && arguments.front() == "levels") {
        return tw::RunLevelsCommand({arguments.begin() + 1, arguments.end()}, THRONGWAY_DEFAULT_DATA_DIR);
    }
#endif
    const tw::ParsedCommandLine parsed = tw::ParseCommandLine(arguments, THRONGWAY_DEFAULT_DATA_DIR);
    if (!parsed.options) {
        // Without options the run ends here: a message with exit code 0 is ordinary output, any
        // other goes to the error stream.
        std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const tw::Options& options = *parsed.options;
    if (options.logFilter) {
        tw::Log::SetConsoleFilter(*options.logFilter);
    }
    if (std::string error; !options.logFile.empty() && !tw::Log::SetFile(options.logFile, error)) {
        std::fputs(("throngway: " + error + "\n").c_str(), stderr);
        return 2;
    }
    if (!options.headless) {
        return tw::RunWindowed(options);
    }
    if (!options.screenshot.empty()) {
        std::fputs("throngway: --screenshot needs the window, so it cannot go with --headless\n", stderr);
        return 2;
    }
    tw::GameSession session(options);
    if (!session.Error().empty()) {
        // Flushed first so that pending log lines come out ahead of the error.
        tw::Log::Flush();
        std::fputs((session.Error() + "\n").c_str(), stderr);
        return 2;
    }
    session.RunHeadless();
    return 0;
}
