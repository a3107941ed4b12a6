/*
 * Turns the argument list into Options, or into an exit code and a text to print. CLI11 does the
 * matching of flags and fills strings and switches straight into Options, while the numbers and
 * log views are first kept as text in NumberTexts. ReadNumbers then checks those texts and writes
 * the values over the defaults, so it has to run after a successful parse. The first problem found
 * ends the reading, and no options are handed back with it.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace tw {
namespace {

constexpr const char* DESCRIPTION =
    "Throngway: steer a crowd of small men down the road, through gates, traps and fights.";

constexpr const char* FOOTER = R"(Without --frames or --seconds a run goes on until the game quits (Ctrl+C).
Progress (gems, the unlocked and the selected level) is kept in the store, and
every run goes on from the last one; --prefs :memory: plays a throwaway game,
and deleting the store file starts afresh.

--log shows a chosen view of the log on the terminal; --log-file gets every
line. A view is words separated by commas: a lowest level (info, warning or
warn, error, off); -SOURCE hides a source; +SOURCE shows only the sources named
so. A line's source is the first word of the [Tag] it begins with, in lower
case: "[Fight Debug] ..." is fight, "[BossFight] ..." is bossfight.
  --log warn            warnings and errors only
  --log -fight          everything but the fight's per-update lines
  --log warn,+autoplay  only the bot's lines, and of those warnings and errors)";

// A flag's text as a finite number; std::from_chars takes no "inf", "nan" or hex floats, and a number
// too large for a double is out of range, so every value that is not a plain finite number is refused.
std::optional<double> FiniteNumber(const std::string& text) {
#if defined(_LIBCPP_VERSION)
    // This C++ library (the web build's) has no floating-point from_chars: strtod, on plain decimal text only.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
        // Tested before strtod sees the text, because strtod itself would skip leading blanks and
        // accept "inf", "nan" and "0x10".
        return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would make a good number look bad.
    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(text.c_str(), &stop);
    if (errno == ERANGE || stop != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#else
    double value = 0.0;
    const char* end = text.data() + text.size();
    // Reading may stop early without an error: "1.5s" gives 1.5 with ptr at the "s", which is why
    // ptr is compared with the end below.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#endif
}

// Reads decimal digits only, with no sign or blanks, and the whole text must be used up: "-1",
// "12x" and an empty text are refused. A number too large for 64 bits comes back as an error from
// from_chars; a smaller one is then held against most, which is itself allowed.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t most) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value > most) {
        return std::nullopt;
    }
    return value;
}

// Number flags as they were typed, so that a refusal can quote the text and use the same wording
// for each flag.
struct NumberTexts {
    std::string seed;
    std::string frames;
    std::string seconds;
    std::string dt;
    std::vector<std::string> logViews;
};

// The numbers of the command line, checked as a person would say them; an empty text is a flag not given.
std::string ReadNumbers(const NumberTexts& texts, Options& options) {
    if (!texts.seed.empty()) {
        // The limit is the largest 32-bit value, so the cast below loses nothing: 4294967295
        // passes and 4294967296 is refused.
        const auto seed = WholeNumber(texts.seed, 0xFFFFFFFFu);
        if (!seed) {
            return "--seed must be a whole number from 0 to 4294967295, not \"" + texts.seed + "\"";
        }
        options.seed = static_cast<std::uint32_t>(*seed);
    } else {
        // The drawn seed is stored like a given one, so the rest of the run treats both alike;
        // seedDrawn keeps the difference.
        options.seed = std::random_device{}();
        options.seedDrawn = true;
    }
    if (!texts.frames.empty()) {
        // Zero passes WholeNumber and is refused here, since a run of no frames is not offered;
        // leaving the flag out is the way to ask for no limit.
        const auto frames = WholeNumber(texts.frames, UINT64_MAX);
        if (!frames || *frames == 0) {
            return "--frames must be a whole number greater than 0, not \"" + texts.frames + "\"";
        }
        options.frames = *frames;
    }
    if (!texts.seconds.empty()) {
        const auto seconds = FiniteNumber(texts.seconds);
        if (!seconds || *seconds <= 0.0) {
            return "--seconds must be a number greater than 0, not \"" + texts.seconds + "\"";
        }
        options.seconds = *seconds;
    }
    if (!texts.dt.empty()) {
        const auto dt = FiniteNumber(texts.dt);
        // Both ends are allowed. The check is made on the double, before the value is narrowed to
        // the float of Options.
        if (!dt || *dt < 0.0001 || *dt > 1.0) {
            return "--dt must be a number of seconds from 0.0001 to 1, not \"" + texts.dt + "\"";
        }
        options.dt = static_cast<float>(*dt);
    }
    for (const std::string& view : texts.logViews) {
        std::string message;
        // Each view is added to a copy of the filter built so far, so repeated --log flags add up
        // and a bad view leaves options.logFilter as it was. With no view at all the filter stays
        // unset, which is not the same as an empty one.
        LogFilter filter = options.logFilter.value_or(LogFilter());
        if (!filter.Add(view, message)) {
            return message;
        }
        options.logFilter = filter;
    }
    // An empty text means that nothing was wrong.
    return {};
}

}  // namespace

// The arguments must come without the program's name, which CLI11 would take for an unexpected
// argument.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& defaultDataDir) {
    Options options;
    // Set before parsing, so that --data overwrites it only when given.
    options.dataDir = defaultDataDir;
    NumberTexts numbers;
    CLI::App app(DESCRIPTION, "throngway");
    app.footer(FOOTER);
    // The options below are bound by reference to options and numbers, which app.parse fills in;
    // both must live until it returns.
    app.add_flag("--headless", options.headless,
                 "No window, no sound, fixed frame time, log to standard output");
    app.add_option("--scene", options.scene, "The scene to start in (default: the splash screen)");
    app.add_option("--prefs", options.prefs,
                   std::string("The progress store file, \":memory:\" for a throwaway one (default: ") +
                       DEFAULT_STORE_TEXT + ")");
    app.add_option("--seed", numbers.seed,
                   "Seed of the random source, to replay a run (default: a fresh seed each run, printed as "
                   "\"seed N\" at the start)")
        ->type_name("N");
    auto* frames =
        app.add_option("--frames", numbers.frames, "Stop after this many frames (default: no limit)")
            ->type_name("N");
    // Excluding frames makes it an error to give both limits in one run.
    app.add_option("--seconds", numbers.seconds,
                   "Stop after this much game time, in seconds (default: no limit)")
        ->type_name("SECONDS")
        ->excludes(frames);
    app.add_option("--dt", numbers.dt,
                   "Frame time of a headless run, in seconds, from 0.0001 to 1 (default: 1/60, 0.0166667)")
        ->type_name("SECONDS");
    app.add_flag("--autoplay", options.autoplay,
                 "A bot taps every message's button and steers to the better gate");
    app.add_option("--input", options.input, "Play scripted pointer, key and button input from this file")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.record, "Write the input of this run to this file");
    // The check looks at a folder given on the command line; the default folder is not tested
    // here.
    app.add_option("--data", options.dataDir, "Another assets folder (default: " + defaultDataDir + ")")
        ->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", options.screenshot, "Save the last frame of a windowed run as a PNG file");
    // An option bound to a vector would go on taking the arguments after its first value. With
    // extra arguments off, each --log takes one view and the flag can be repeated.
    app.add_option(
           "--log", numbers.logViews,
           "The log lines the terminal shows: a level, -SOURCE or +SOURCE, see below (default: every line)")
        ->type_name("VIEW")
        ->allow_extra_args(false);
    app.add_option("--log-file", options.logFile, "Also write every log line to this file (default: none)");
    app.add_flag("--debug-draw", options.debugDraw, "Start a windowed run with the level designers' overlay on (F3)");
    app.add_flag("--stats", options.stats,
                 "Log the counts of scene objects, behaviours, routines, pooled effects and sound players, hub "
                 "handlers and resident memory after every level load and at exit");

    // "--log -fight" would read "-fight" as a flag of its own: the view is joined to its flag first.
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Whatever follows --log is taken as its view, even if it looks like another flag. A --log
        // at the very end stays as it is, and CLI11 reports the absent value.
        if (arguments[i] == "--log" && i + 1 < arguments.size()) {
            joined.push_back("--log=" + arguments[++i]);
        } else {
            joined.push_back(arguments[i]);
        }
    }
    // This overload of parse takes arguments from the back of the vector, so they go in last
    // first: "--frames 60" is passed as "60", "--frames".
    std::vector<std::string> reversed(joined.rbegin(), joined.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help arrives as an exception derived from ParseError, so this handler has to stand
        // before the general one. It carries exit code 0, where a mistake carries 2.
        return ParsedCommandLine{std::nullopt, 0, app.help()};
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        // The text goes into the middle of one line, so a line break at its end is taken off.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return ParsedCommandLine{std::nullopt, 2, "throngway: " + text + " (see --help)"};
    }
    if (std::string problem = ReadNumbers(numbers, options); !problem.empty()) {
        return ParsedCommandLine{std::nullopt, 2, "throngway: " + problem + " (see --help)"};
    }
    return ParsedCommandLine{options, 0, ""};
}

}  // namespace tw
