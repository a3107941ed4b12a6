#pragma once
// The game's command line.

#include "platform/log/LogFilter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

/// Everything the command line can ask for.
struct Options {
    bool headless = false;
    std::string scene;  // empty: the splash scene
    std::string prefs;  // empty: the store in the user's data folder
    std::uint32_t seed = 0;
    bool seedDrawn = false;  // no --seed: a fresh one was drawn for this run
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    float dt = 1.0f / 60.0f;  // the fixed frame time of a headless run
    bool autoplay = false;
    std::string input;
    std::string record;
    std::string dataDir;
    std::string screenshot;
    std::optional<LogFilter> logFilter;  // none: the terminal shows every line
    std::string logFile;
    bool debugDraw = false;  // a windowed run starts with the designers' overlay on
    bool stats = false;  // log what the run holds after every level load and at exit
};

/// Where the progress store lives when --prefs does not say, in the words of --help.
inline constexpr const char* DEFAULT_STORE_TEXT =
    "store.db in the user's data folder: $XDG_DATA_HOME/Throngway/Throngway/, usually "
    "~/.local/share/Throngway/Throngway/";

/// The outcome of reading the command line: options to run with, or an exit code and the text
/// to print (the help, or one line saying what is wrong).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitCode = 0;
    std::string message;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& defaultDataDir);

}  // namespace tw
