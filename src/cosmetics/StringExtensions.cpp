#include "cosmetics/StringExtensions.h"

#include "cosmetics/FaceErrors.h"

#include <cctype>

namespace tw::StringExtensions {

std::string ToCapital(const char* input) {
    if (input == nullptr) {
        throw ArgumentMissingError("input");
    }
    return ToCapital(std::string_view(input));
}

std::string ToCapital(std::string_view input) {
    if (input.empty()) {
        throw ArgumentError("input cannot be empty", "input");
    }
    std::string capital(input);
    // Only a single-byte character has a case to change here; the first byte of a longer one stays.
    const auto first = static_cast<unsigned char>(capital[0]);
    if (first < 0x80) {
        capital[0] = static_cast<char>(std::toupper(first));
    }
    return capital;
}

}  // namespace tw::StringExtensions
