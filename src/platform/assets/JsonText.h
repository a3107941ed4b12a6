#pragma once
// Reading JSON text from outside the program: every way the parser can refuse a text becomes one
// error with the line and column where it stopped, never an exception.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// Where and why a JSON text was refused.
struct JsonTextError {
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in bytes
    std::string reason;      // the parser's reason, without its own prefix

    /// "line L, column C".
    std::string Where() const;
};

/// The text as JSON, or nothing with `error` filled. With `comments`, // and /* */ comments are
/// skipped as blanks. Numbers too large for a double, bad UTF-8, truncated or deeply broken text and
/// anything else the parser throws on all come back as an error.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error,
                                            bool comments = false);

}  // namespace tw
