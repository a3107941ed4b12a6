#pragma once
// Triangle meshes as the renderer uploads them: positions, normals, vertex colours and blend shapes.

#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// One corner of a mesh. A zero normal marks an unlit vertex (sprites, decals, particles), which is
/// drawn in its plain colour. `shape0` and `shape1` are the offsets of the first two blend shapes at
/// full weight (zero for meshes without them).
struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f};
    std::uint32_t rgba = 0xFFFFFFFFu;  // r in the lowest byte; multiplies the instance colour
    Vec3 shape0{0.0f};
    Vec3 shape1{0.0f};
};

/// An indexed triangle list.
struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    int blendShapeCount = 0;

    /// Adds a vertex and returns its index.
    std::uint32_t Add(const MeshVertex& vertex);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

/// Packs a colour of floats into RGBA8, r in the lowest byte.
std::uint32_t PackRgba(const Rgba& color);

}  // namespace tw
