#pragma once
// Which logged lines the terminal shows: a lowest level and sources shown or hidden. The lines
// themselves are never changed, and a log file and captures get every one of them.

#include "platform/log/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// A view of the log, written as a list of words separated by commas or spaces:
///     info | warning (or warn) | error | off    the lowest level shown (info at first)
///     -SOURCE                                   hide the lines of that source
///     +SOURCE                                   show only the lines of the sources named so
/// A line's source is the first word of the bracketed tag it begins with, in lower case: "[Fight Debug]
/// Total Fight Pairs: 3" is from "fight", "[BossFight] Boss defeated!" from "bossfight". A line without
/// a tag has no source: it is hidden only by its level, or by a "+" list. Later words win, so
/// "warn,info" is info.
class LogFilter {
public:
    /// The filter the text describes, or nothing with a message saying which word is wrong.
    static std::optional<LogFilter> Parse(std::string_view text, std::string& message);

    /// Whether the terminal shows a line.
    bool Shows(LogLevel level, std::string_view text) const;

    /// The source of a line's text, empty without one (see the class comment).
    static std::string SourceOf(std::string_view text);

    /// Whether every line is shown (the filter does nothing).
    bool ShowsEverything() const {
        return !_off && _lowest == LogLevel::Info && _hidden.empty() && _only.empty();
    }

    /// Adds the words of another filter text, as if they followed this one's.
    bool Add(std::string_view text, std::string& message);

private:
    LogLevel _lowest = LogLevel::Info;
    bool _off = false;
    std::vector<std::string> _hidden;
    std::vector<std::string> _only;
};

}  // namespace tw
