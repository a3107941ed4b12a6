#pragma once
// One frame as the render world hands it to a backend: the view, the light and the batches to draw.

#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace tw {

/// One drawn copy of a mesh: the first three rows of its world matrix, its colour and up to four
/// blend-shape weights (0..255 for weights 0..255 %).
struct InstanceData {
    float rows[12];
    std::uint32_t rgba;
    std::uint32_t weights;
};
static_assert(sizeof(InstanceData) == 56);

/// The passes of a frame, in the order they are drawn.
enum class RenderPass : std::uint8_t { Opaque, Shadow, Transparent, Particle, COUNT };

/// All instances of one mesh in one pass: one instanced draw.
struct DrawBin {
    int mesh = -1;
    RenderPass pass = RenderPass::Opaque;
    std::vector<InstanceData> instances;
    float nearest = 0.0f;  // the smallest view depth among the instances (opaque bins go nearest first)
};

/// A vertex of the world texts, already in world space.
struct WorldTextVertex {
    float x, y, z;
    float u, v;
    std::uint32_t rgba;
};

struct RenderFrame {
    int width = 1;
    int height = 1;
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 sunColor{1.0f};                   // colour × intensity, linear
    Vec3 skyHorizon{0.0f};                 // sRGB
    Vec3 skyTop{0.0f};                     // sRGB
    float fogDensity = 0.0f;

    /// The bins with instances, in drawing order: each pass's bins together, passes in order.
    std::vector<const DrawBin*> bins;
    std::vector<WorldTextVertex> textVertices;
    std::vector<std::uint32_t> textIndices;
    bool hasScreenUi = false;  // the painter gave triangles for the screen

    /// What a backend issues: the sky, one per bin, one for the world texts, one for the screen UI.
    int DrawCalls() const {
        return 1 + static_cast<int>(bins.size()) + (textIndices.empty() ? 0 : 1) + (hasScreenUi ? 1 : 0);
    }
};

}  // namespace tw
