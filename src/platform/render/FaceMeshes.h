#pragma once
// Face decals for the front of a man's head: eyes, brows and mouth shaped for one expression.

#include "platform/render/MeshData.h"

#include <optional>
#include <string_view>

namespace tw {

enum class FaceExpression {
    Anger,
    Angry,
    Compassion,
    Confuse,
    Evil,
    Happy,
    Impatience,
    Madness,
    Neutral,
    Sad,
    Surprised,
    Usual
};

/// The expression of a shared-mesh name "Face_<Set>_<Expression>[_...]": the name split at "_", its
/// third piece one of the expressions (its first letter may be lower case). Nothing for other names.
std::optional<FaceExpression> ParseFaceName(std::string_view name);

/// The decal for a head sphere of diameter 0.2 m centred on the object, the face on its +z side, lying
/// just outside the sphere. Blend shape 0 closes the eyes (a blink, shut at 100), blend shape 1 opens
/// the mouth.
MeshData FaceDecal(FaceExpression expression);

}  // namespace tw
