#pragma once
// The value kinds that the drawn components share, how data files spell them, and the registration of
// every render component with the type table.

#include "platform/assets/Codecs.h"

namespace tw {

class TypeRegistry;

/// The outline of a flat image: a world sprite or a screen image.
enum class ImageShape { Rect, Rounded, Circle };

/// Where the lines of a text sit across its box (vertically, a text is always centred).
enum class TextAlignment { Left, Center, Right };

/// Registers MeshRenderer, DeformableMeshRenderer, SpriteRenderer, TextLabel3D, ParticleEffect, Camera
/// and Light with their serialized fields. Registering twice adds nothing.
void RegisterRenderTypes(TypeRegistry& registry);

/// "rect", "rounded" or "circle".
template <>
struct Codec<ImageShape> {
    static void Decode(ImageShape& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(ImageShape&, const RemapTable&) {}
};

/// "left", "center" or "right".
template <>
struct Codec<TextAlignment> {
    static void Decode(TextAlignment& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(TextAlignment&, const RemapTable&) {}
};

}  // namespace tw
