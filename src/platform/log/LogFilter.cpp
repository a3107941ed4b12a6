/*
 * Parses a filter text into a lowest level, an off switch and two source lists, then tests log
 * lines against them. Words apply from left to right onto the state already there, which is how a
 * later text can extend an earlier one. Source names are lowered both when parsed and when read
 * from a line, so matching ignores letter case.
 */
#include "platform/log/LogFilter.h"

#include <algorithm>
#include <cctype>

namespace tw {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsSourceName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

// The views point into the given text, which must outlive them. For "warn, -fight" the separators
// at 4 and 5 leave an empty range at 5, which is skipped, giving "warn" and "-fight".
std::vector<std::string_view> WordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(", ", at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

int Rank(LogLevel level) {
    return level == LogLevel::Info ? 0 : level == LogLevel::Warning ? 1 : 2;
}

}  // namespace

std::optional<LogFilter> LogFilter::Parse(std::string_view text, std::string& message) {
    LogFilter filter;
    if (!filter.Add(text, message)) {
        return std::nullopt;
    }
    return filter;
}

// On failure, the words before the bad one have already taken effect; Parse discards its filter
// then.
bool LogFilter::Add(std::string_view text, std::string& message) {
    const std::vector<std::string_view> words = WordsOf(text);
    if (words.empty()) {
        message =
            "--log needs a level (info, warning, error, off) or a source to hide (-fight) or show (+fight)";
        return false;
    }
    for (std::string_view word : words) {
        const std::string lower = Lower(word);
        if (lower == "info" || lower == "all") {
            _lowest = LogLevel::Info;
            _off = false;
        } else if (lower == "warn" || lower == "warning" || lower == "warnings") {
            _lowest = LogLevel::Warning;
            _off = false;
        } else if (lower == "error" || lower == "errors") {
            _lowest = LogLevel::Error;
            _off = false;
        } else if (lower == "off" || lower == "none") {
            // The lowest level is kept, but only a level word turns output on again: "off,+fight"
            // still shows nothing.
            _off = true;
        } else if ((lower.front() == '-' || lower.front() == '+') && IsSourceName(lower.substr(1))) {
            const std::string source = lower.substr(1);
            std::vector<std::string>& into = lower.front() == '-' ? _hidden : _only;
            std::vector<std::string>& other = lower.front() == '-' ? _only : _hidden;
            // Taking the source out of the opposite list keeps it in one list at most, so
            // "-fight,+fight" ends as show only.
            other.erase(std::remove(other.begin(), other.end(), source), other.end());
            if (std::find(into.begin(), into.end(), source) == into.end()) {
                into.push_back(source);
            }
        } else {
            message = "--log does not know \"" + std::string(word) +
                      "\": use a level (info, warning, error, off), -SOURCE to hide a source or +SOURCE to "
                      "show only it, for example --log warn or --log -fight";
            return false;
        }
    }
    return true;
}

std::string LogFilter::SourceOf(std::string_view text) {
    // Colour tags may come first: "<color=red>[Fight] ...".
    std::string plain = Log::StripColorTags(text.substr(0, std::min<std::size_t>(text.size(), 96)));
    const std::size_t first = plain.find_first_not_of(' ');
    if (first == std::string::npos || plain[first] != '[') {
        return {};
    }
    const std::size_t close = plain.find(']', first);
    if (close == std::string::npos) {
        return {};
    }
    const std::string tag = plain.substr(first + 1, close - first - 1);
    // For "[Fight Debug]" the bracket closes at 12, the tag is "Fight Debug" and its space is at
    // 5, giving "fight". Without a space, npos makes substr take the whole tag.
    const std::size_t space = tag.find(' ');
    const std::string word = Lower(tag.substr(0, space));
    return IsSourceName(word) ? word : std::string();
}

bool LogFilter::Shows(LogLevel level, std::string_view text) const {
    if (_off || Rank(level) < Rank(_lowest)) {
        return false;
    }
    if (_hidden.empty() && _only.empty()) {
        return true;
    }
    const std::string source = SourceOf(text);
    // Once a show list exists it decides alone, and the hide list isn't consulted. An untagged
    // line's empty source is in neither list, as IsSourceName refuses empty names.
    if (!_only.empty()) {
        return std::find(_only.begin(), _only.end(), source) != _only.end();
    }
    return std::find(_hidden.begin(), _hidden.end(), source) == _hidden.end();
}

}  // namespace tw
