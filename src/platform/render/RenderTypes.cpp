/*
 * Turns the spelled names of shapes and text alignments into their enum values, and describes the
 * render components' serialized fields to the type table. Both decoders hand a constant name table
 * to one shared lookup, which reports a bad value through the decode context and leaves the target
 * as it was. The registration binds each data name to a private member and attaches limits to some
 * of the numbers; a guard at its top lets it be called again without effect.
 */
#include "platform/render/RenderTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

#include <array>
#include <string_view>
#include <utility>

namespace tw {
namespace {

// Compares the text with each name in turn, exactly and with regard to case, so "Circle" does not
// match "circle". The enum and the table size are both deduced from the arguments, so one body
// serves tables of different lengths.
template <class E, std::size_t N>
void DecodeNamed(E& out, const Json& v, DecodeContext& c, const std::string& path,
                 const std::array<std::pair<std::string_view, E>, N>& names, const char* expected) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        for (const auto& [name, value] : names) {
            if (text == name) {
                out = value;
                return;
            }
        }
    }
    // Reached by a value that is not a string as well as by an unknown name, since a match has
    // already returned. Nothing has been written to `out` by then, so it keeps the value it came
    // with.
    c.Fail(path, expected);
}

// The length is part of the type: a fourth shape needs the 3 raised here, and also its name in the
// message that the decoder passes as a separate text.
constexpr std::array<std::pair<std::string_view, ImageShape>, 3> SHAPE_NAMES{{
    {"rect", ImageShape::Rect},
    {"rounded", ImageShape::Rounded},
    {"circle", ImageShape::Circle},
}};

constexpr std::array<std::pair<std::string_view, TextAlignment>, 3> ALIGNMENT_NAMES{{
    {"left", TextAlignment::Left},
    {"center", TextAlignment::Center},
    {"right", TextAlignment::Right},
}};

}  // namespace

void Codec<ImageShape>::Decode(ImageShape& out, const Json& v, DecodeContext& c, const std::string& path) {
    DecodeNamed(out, v, c, path, SHAPE_NAMES, "a shape, \"rect\", \"rounded\" or \"circle\"");
}

void Codec<TextAlignment>::Decode(TextAlignment& out, const Json& v, DecodeContext& c,
                                  const std::string& path) {
    DecodeNamed(out, v, c, path, ALIGNMENT_NAMES, "an alignment, \"left\", \"center\" or \"right\"");
}

void RegisterRenderTypes(TypeRegistry& registry) {
    // MeshRenderer stands for the whole set: it is the first type added below, so finding it means
    // that an earlier call has been through here.
    if (registry.Find<MeshRenderer>() != nullptr) {
        return;
    }
    // A limit such as Range or Min comes right after the field it belongs to, so a new field goes
    // after the limit, not between the two.
    registry.AddBehaviour<MeshRenderer>("MeshRenderer")
        .Field("_mesh", &MeshRenderer::_mesh)
        .Field("_color", &MeshRenderer::_color)
        .Field("_size", &MeshRenderer::_size)
        .Field("_segments", &MeshRenderer::_segments)
        .Range(3, 256);
    registry.AddBehaviour<DeformableMeshRenderer>("DeformableMeshRenderer")
        .Field("_sharedMesh", &DeformableMeshRenderer::_sharedMesh)
        .Field("_color", &DeformableMeshRenderer::_color)
        .Field("_blendShapeCount", &DeformableMeshRenderer::_blendShapeCount)
        .Range(0, 256)
        .Field("_blendShapeWeights", &DeformableMeshRenderer::_blendShapeWeights);
    registry.AddBehaviour<SpriteRenderer>("SpriteRenderer")
        .Field("_color", &SpriteRenderer::_color)
        .Field("_size", &SpriteRenderer::_size)
        .Field("_shape", &SpriteRenderer::_shape);
    registry.AddBehaviour<TextLabel3D>("TextLabel3D")
        .Field("_text", &TextLabel3D::_text)
        .Field("_color", &TextLabel3D::_color)
        .Field("_fontSize", &TextLabel3D::_fontSize)
        .Min(0.0)
        .Field("_alignment", &TextLabel3D::_alignment);
    registry.AddBehaviour<ParticleEffect>("ParticleEffect")
        .Field("_startColor", &ParticleEffect::_startColor)
        .Field("_count", &ParticleEffect::_count)
        .Range(0, 10000)
        .Field("_lifetime", &ParticleEffect::_lifetime)
        .Min(0.0)
        .Field("_speed", &ParticleEffect::_speed)
        .Min(0.0)
        .Field("_size", &ParticleEffect::_size)
        .Min(0.0)
        .Field("_gravity", &ParticleEffect::_gravity)
        .Field("_spread", &ParticleEffect::_spread)
        .Range(0.0, 180.0)
        .Field("_playOnEnable", &ParticleEffect::_playOnEnable)
        .Field("_landOnSpawnPlane", &ParticleEffect::_landOnSpawnPlane);
    // The limits keep the projection defined: the field of view stays clear of 0 and 180 degrees,
    // and the near distance stays above zero.
    registry.AddBehaviour<Camera>("Camera")
        .Field("_isMain", &Camera::_isMain)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Range(1.0, 179.0)
        .Field("_near", &Camera::_near)
        .Min(0.001)
        .Field("_far", &Camera::_far)
        .Min(0.01)
        .Field("_clearColor", &Camera::_clearColor);
    registry.AddBehaviour<Light>("Light")
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Min(0.0);
}

}  // namespace tw
