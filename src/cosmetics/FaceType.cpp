/*
 * Converts expressions to and from text through one table in which a name's index is its member's
 * number. Decode takes a name or an integer, and reports other input as a failure without changing
 * out.
 */
#include "cosmetics/FaceType.h"

#include <array>

namespace tw {
namespace {

// Must keep the enum's order: "Happy" sits at index 5 because FaceType::Happy is 5. Swapping two
// names would still compile but mislabel both faces.
constexpr std::array<std::string_view, FACE_TYPE_COUNT> NAMES{
    "Anger",      "Angry",   "Compassion", "Confuse", "Evil",      "Happy",
    "Impatience", "Madness", "Neutral",    "Sad",     "Surprised", "Usual",
};

}  // namespace

std::string FaceTypeName(FaceType face) {
    const auto value = static_cast<std::int32_t>(face);
    if (value >= 0 && value < FACE_TYPE_COUNT) {
        return std::string(NAMES[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

std::optional<FaceType> FaceTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            return static_cast<FaceType>(i);
        }
    }
    return std::nullopt;
}

void Codec<FaceType>::Decode(FaceType& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (v.is_string()) {
        if (const std::optional<FaceType> face = FaceTypeFromName(v.get<std::string>())) {
            out = *face;
            return;
        }
    } else if (v.is_number_integer()) {
        // Read as 64 bits so that the range check sees the whole number; cut to 32 bits first,
        // 4294967301 would pass as 5.
        const auto value = v.get<std::int64_t>();
        if (value >= 0 && value < FACE_TYPE_COUNT) {
            out = static_cast<FaceType>(value);
            return;
        }
    }
    c.Fail(path,
           "an expression: Anger, Angry, Compassion, Confuse, Evil, Happy, Impatience, Madness, Neutral, "
           "Sad, Surprised or Usual");
}

}  // namespace tw
