#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <filesystem>

namespace tw {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::string& defaultDataDir) {
    Options options;
    options.dataDir = defaultDataDir;
    CLI::App app("Throngway: steer a crowd of small men down the road, through gates, traps and fights.",
                 "throngway");
    app.add_flag("--headless", options.headless, "No window, no sound, fixed frame time, log to standard output");
    app.add_option("--scene", options.scene, "The scene to start in (default: the splash screen)");
    app.add_option("--prefs", options.prefs, "The progress store file (\":memory:\" for a throwaway one)");
    app.add_option("--seed", options.seed, "Seed of the random source, for reproducible runs");
    auto* frames = app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", options.seconds, "Stop after this much game time")
        ->check(CLI::PositiveNumber)
        ->excludes(frames);
    app.add_option("--dt", options.dt, "Frame time of a headless run, in seconds")->check(CLI::Range(0.0001, 1.0));
    app.add_flag("--autoplay", options.autoplay, "A bot taps every message's button and steers to the better gate");
    app.add_option("--input", options.input, "Play scripted pointer, key and button input from this file")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.record, "Write the input of this run to this file");
    app.add_option("--data", options.dataDir, "Another assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", options.screenshot, "Save the last frame of a windowed run as a PNG file");
    app.add_flag("--debug-draw", options.debugDraw, "Start a windowed run with the level designers' overlay on (F3)");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return ParsedCommandLine{std::nullopt, 0, app.help()};
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return ParsedCommandLine{std::nullopt, 2, "throngway: " + text + " (see --help)"};
    }
    return ParsedCommandLine{options, 0, ""};
}

}  // namespace tw
