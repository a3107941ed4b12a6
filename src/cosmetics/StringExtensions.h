#pragma once
// Text helpers shared by the cosmetic behaviours.

#include <string>
#include <string_view>

namespace tw::StringExtensions {

/// The text with its first character in upper case and the rest unchanged. A null `input` raises
/// ArgumentMissingError, an empty one ArgumentError("input cannot be empty"), both for "input".
std::string ToCapital(const char* input);
std::string ToCapital(std::string_view input);

}  // namespace tw::StringExtensions
