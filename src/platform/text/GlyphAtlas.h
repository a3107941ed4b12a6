#pragma once
// The one coverage image that the screen UI and the world texts draw from: a solid texel, circle masks
// for round shapes, and glyphs rasterised at the sizes they are drawn at.

#include "platform/text/TrueTypeFont.h"
#include "platform/ui/UiDrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tw {

/// A rectangle of atlas texels.
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A glyph in the atlas: its texels and where they sit against the pen (see GlyphImage).
struct AtlasGlyph {
    AtlasRegion region;
    int left = 0;
    int top = 0;
    bool visible = false;  // a space has nothing to draw
};

/// Packs coverage images into one atlas, each at the lowest place along its skyline. When it is full it
/// doubles, up to MAX_SIZE a side, keeping every texel where it was; full at its largest, it drops every
/// glyph and starts again. Either way `Generation` grows, so a painter that handed out texel positions in the
/// same frame knows to paint again.
class GlyphAtlas {
public:
    static constexpr int START_SIZE = 1024;
    static constexpr int MAX_SIZE = 4096;
    /// The radii, in texels, of the circle masks kept for round shapes.
    static constexpr int CIRCLE_RADII[] = {6, 16, 40, 100};

    explicit GlyphAtlas(int size = START_SIZE);

    const CoverageAtlas& Image() const { return _image; }
    std::uint64_t Generation() const { return _generation; }

    /// The block of full coverage at (0, 0): a plain fill samples inside it.
    AtlasRegion Solid() const { return AtlasRegion{0, 0, SOLID_SIZE, SOLID_SIZE}; }
    /// The circle mask (2R texels across, the circle touching its sides) that suits a circle or a
    /// rounded corner of `radius` pixels on the screen: the one whose radius is nearest in proportion.
    AtlasRegion Circle(float radius) const;
    /// The glyph of `face` for `c`, thickened by `outline` pixels (0: the glyph itself), rasterised
    /// the first time it is asked for.
    AtlasGlyph Glyph(const FontFace& face, char32_t c, int outline);
    /// How many glyphs are in the atlas now.
    std::size_t GlyphCount() const { return _glyphs.size(); }

    /// Texel position to texture coordinates.
    float U(float texelX) const { return texelX / static_cast<float>(_image.width); }
    float V(float texelY) const { return texelY / static_cast<float>(_image.height); }

private:
    static constexpr int SOLID_SIZE = 4;
    static constexpr int PADDING = 1;  // empty texels round every image, so filtering never bleeds

    // A stretch of the atlas's width and the height up to which it is taken.
    struct Span {
        int x = 0;
        int y = 0;
        int width = 0;
    };

    void Start();
    bool TryPack(int width, int height, AtlasRegion& region);
    int TopOver(std::size_t first, int width) const;
    void Raise(std::size_t first, int x, int width, int y);
    AtlasRegion Add(int width, int height, const unsigned char* coverage);
    void Grow();
    void Write(const AtlasRegion& region, const unsigned char* coverage);

    CoverageAtlas _image;
    std::uint64_t _generation = 0;
    std::vector<Span> _skyline;  // left to right, covering the width
    std::vector<AtlasRegion> _circles;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
};

/// The coverage of a disc of radius `radius` centred in a (2 × radius)² image, antialiased.
std::vector<unsigned char> CircleMask(int radius);
/// A glyph's coverage thickened by `radius` pixels all round: the image grows by radius + 1 a side.
GlyphImage Dilate(const GlyphImage& glyph, int radius);

}  // namespace tw
