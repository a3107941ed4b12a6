#include "platform/assets/JsonText.h"

#include <algorithm>

namespace tw {
namespace {

using Json = nlohmann::json;

// Run only on a text that failed: the parser's event interface is the one place that reports the byte
// where any error (an overflowing number included) stopped it.
class ErrorFinder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        _position = position;
        _reason = error.what();
        return false;
    }

    std::size_t Position() const { return _position; }
    const std::string& Reason() const { return _reason; }

private:
    std::size_t _position = 0;
    std::string _reason;
};

// "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." says the place
// itself; the caller says it once, so only the words after the last prefix are kept.
std::string PlainReason(std::string reason) {
    if (reason.starts_with("[json.exception.")) {
        const std::size_t end = reason.find("] ");
        reason = end == std::string::npos ? reason : reason.substr(end + 2);
    }
    if (reason.starts_with("parse error")) {
        const std::size_t colon = reason.find(": ");
        reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
    }
    return reason.empty() ? "not valid JSON" : reason;
}

void Locate(std::string_view text, std::size_t position, JsonTextError& error) {
    // The parser counts the byte it stopped on; the error is at that byte.
    const std::size_t stop = std::min(position > 0 ? position - 1 : 0, text.size());
    const std::string_view before = text.substr(0, stop);
    error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    error.column = 1 + (lineStart == std::string_view::npos ? stop : stop - lineStart - 1);
}

// Deeper than this, a text is refused before it is parsed: copying or printing a value walks it
// recursively, and no file of ours comes near this depth.
constexpr std::size_t MAX_DEPTH = 512;

// The byte offset just past the bracket that goes deeper than MAX_DEPTH, or 0 when none does.
std::size_t TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) {
                return i + 1;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

}  // namespace

std::string JsonTextError::Where() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<Json> ParseJsonText(std::string_view text, JsonTextError& error, bool comments) {
    if (const std::size_t deep = TooDeepAt(text); deep != 0) {
        Locate(text, deep, error);
        error.reason = "nested more than " + std::to_string(MAX_DEPTH) + " arrays or objects deep";
        return std::nullopt;
    }
    Json json = Json::parse(text, nullptr, false, comments);
    if (!json.is_discarded()) {
        return json;
    }
    ErrorFinder finder;
    try {
        Json::sax_parse(text, &finder, Json::input_format_t::json, true, comments);
    } catch (const std::exception& thrown) {
        // The event interface reports through parse_error; this is only a second guard.
        error.reason = PlainReason(thrown.what());
        return std::nullopt;
    }
    Locate(text, finder.Position(), error);
    error.reason = PlainReason(finder.Reason());
    return std::nullopt;
}

}  // namespace tw
