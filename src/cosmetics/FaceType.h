#pragma once
// The expressions a face mesh can show.

#include "platform/assets/Codecs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class FaceType : std::int32_t {
    Anger = 0,
    Angry = 1,
    Compassion = 2,
    Confuse = 3,
    Evil = 4,
    Happy = 5,
    Impatience = 6,
    Madness = 7,
    Neutral = 8,
    Sad = 9,
    Surprised = 10,
    Usual = 11,
};

inline constexpr int FACE_TYPE_COUNT = 12;

/// The member's name ("Happy"), or its number for a value that is no member.
std::string FaceTypeName(FaceType face);
/// The member of exactly this name (case-sensitive), or nothing.
std::optional<FaceType> FaceTypeFromName(std::string_view name);

/// An expression in a data file is the member's name ("Sad"), as a designer reads it, or its number.
template <>
struct Codec<FaceType> {
    static void Decode(FaceType& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(FaceType&, const RemapTable&) {}
};

}  // namespace tw
