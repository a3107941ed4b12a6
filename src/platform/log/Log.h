#pragma once
// The console: info, warning and error lines with an optional context object, and the capture that tests
// use to see every line.

#include "platform/scene/Object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class LogFilter;

enum class LogLevel { Info, Warning, Error };

/// One logged line as it was given, colour tags and all.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string contextName;  // empty without a context
    ObjectId context;         // finds nothing without a context, or once the object is gone
};

/// The game's console on standard output.
///
/// Every level goes to standard output, so the lines stay in the order they were logged:
///     [info] text
///     [warning] text (context: Name)
///     [error] text
/// Lines are buffered and written by Flush(), by FlushWhenDue() (the frame loop calls it once a frame),
/// when the buffer passes 64 KiB and at process exit; an error is written at once, with everything
/// logged before it, so it is never lost to a crash that follows. Colour tags become 24-bit terminal colours
/// when standard output is a terminal (and NO_COLOR is not set) and are stripped otherwise. Safe to call from
/// any thread.
class Log {
public:
    Log() = delete;

    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);

    /// Writes the buffered lines to standard output.
    static void Flush();
    /// Writes them when the last write was FLUSH_EVERY_SECONDS ago or more: a headless run plays
    /// thousands of frames a second, and a write on each would cost more than the lines themselves.
    static void FlushWhenDue();
    static constexpr double FLUSH_EVERY_SECONDS = 0.05;

    /// Standard output shows only the lines the filter shows from now on; the log file and captures still
    /// get every line.
    static void SetConsoleFilter(const LogFilter& filter);
    /// Every line from now on is also written to this file (created or emptied), without colour; false
    /// with `error` saying why when the file cannot be opened. The file is written at each flush. An empty
    /// path stops writing to a file.
    static bool SetFile(const std::string& path, std::string& error);

    /// The text without its colour tags. The tags are "<#RGB>", "<#RRGGBB>", "<#RRGGBBAA>",
    /// "<color=NAME>", "<color=#RRGGBB>" (the value may be quoted) and "</color>", in any letter case;
    /// anything else in angle brackets is text and is kept. Bytes outside the tags are kept as they are.
    static std::string StripColorTags(std::string_view text);

    /// The text with its colour tags turned into 24-bit terminal colour escapes. A closing tag goes back
    /// to the enclosing colour, and a text that leaves a colour open ends in the terminal's own colour.
    static std::string ColorTagsToAnsi(std::string_view text);

private:
    static void Write(LogLevel level, std::string_view text, const Object* context);
};

/// Records every line logged while it lives, instead of (or as well as) the console.
///
/// Captures nest: the innermost one alive receives the lines, the ones around it see nothing meanwhile.
class LogCapture {
public:
    /// With `echo`, the lines also reach the console as usual; without, the console stays silent.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const;

    /// Whether some line's text (tags included) contains `text`.
    bool Contains(std::string_view text) const;
    /// How many lines' text (tags included) contains `text`.
    std::size_t Count(std::string_view text) const;
    std::size_t Count(LogLevel level) const;

    void Clear();

private:
    friend class Log;

    std::vector<LogLine> _lines;
    bool _echo;
};

}  // namespace tw
