#pragma once
// The shapes generated in code, each of unit extent and centred on the origin (x right, y up, z forward).

#include "platform/render/MeshData.h"

#include <optional>
#include <string_view>

namespace tw::MeshShapes {

MeshData Box();
/// Radius 0.5, `segments` around and half as many from pole to pole.
MeshData Sphere(int segments);
/// Radius 0.5 across x and z, `height` tall along y (at least 1) with round ends.
MeshData Capsule(int segments, float height);
/// Radius 0.5, y from −0.5 to 0.5, with flat caps.
MeshData Cylinder(int segments);
/// A base of radius 0.5 at y = −0.5 and the point at y = 0.5.
MeshData Cone(int segments);
/// A one-sided 1 × 1 square in the x-y plane, facing −z (towards a camera behind it).
MeshData Quad();
/// A faceted diamond: a flat table on top, a crown and a pointed pavilion below, flat-shaded.
MeshData Gem();
/// A sphere whose blend shape 0 inflates it by 30%, with a slight wobble so it reads as soft.
MeshData Blob(int segments);

/* Unlit flat shapes in the x-y plane, for sprites, decals and particles. */
/// A `width` × 1 rectangle with corners rounded by `radius` (0: square corners).
MeshData FlatRoundedRect(float width, float radius, int cornerSegments);
/// A disc of radius 0.5 whose alpha falls from `centreAlpha` at the middle to `edgeAlpha` at the rim.
MeshData FlatDisc(int segments, float centreAlpha, float edgeAlpha);

}  // namespace tw::MeshShapes
