#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

std::uint64_t GlyphKey(int pixelSize, int outline, char32_t c) {
    return (static_cast<std::uint64_t>(pixelSize) << 40) | (static_cast<std::uint64_t>(outline) << 32) |
           static_cast<std::uint64_t>(c);
}

// Rows a little taller than an image may take it, so that glyphs of one size share rows.
constexpr float SHELF_SLACK = 1.3f;

}  // namespace

std::vector<unsigned char> CircleMask(int radius) {
    const int size = 2 * radius;
    std::vector<unsigned char> mask(static_cast<std::size_t>(size * size));
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            mask[static_cast<std::size_t>(y * size + x)] =
                static_cast<unsigned char>(std::lround(coverage * 255.0f));
        }
    }
    return mask;
}

GlyphImage Dilate(const GlyphImage& glyph, int radius) {
    const int grow = radius + 1;
    GlyphImage out;
    out.width = glyph.width + 2 * grow;
    out.height = glyph.height + 2 * grow;
    out.left = glyph.left - grow;
    out.top = glyph.top - grow;
    out.coverage.assign(static_cast<std::size_t>(out.width * out.height), 0);
    // A disc of weights: full within the radius, fading over the next pixel, for a smooth edge.
    struct Tap {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -grow; dy <= grow; ++dy) {
        for (int dx = -grow; dx <= grow; ++dx) {
            const float w = std::clamp(
                static_cast<float>(grow) - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (w > 0.0f) {
                taps.push_back(Tap{dx, dy, w});
            }
        }
    }
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const float c = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
            if (c == 0.0f) {
                continue;
            }
            for (const Tap& tap : taps) {
                unsigned char& target = out.coverage[static_cast<std::size_t>(
                    (y + grow + tap.dy) * out.width + (x + grow + tap.dx))];
                target = std::max(target, static_cast<unsigned char>(c * tap.weight));
            }
        }
    }
    return out;
}

GlyphAtlas::GlyphAtlas(int size) {
    _image.width = std::clamp(size, 64, MAX_SIZE);
    _image.height = _image.width;
    Start();
}

void GlyphAtlas::Start() {
    _image.pixels.assign(static_cast<std::size_t>(_image.width * _image.height), 0);
    _shelves.clear();
    _nextShelfY = 0;
    _glyphs.clear();
    _circles.clear();
    // The solid block first, at (0, 0), with no padding: (0, 0) must be covered.
    _shelves.push_back(Shelf{0, SOLID_SIZE, SOLID_SIZE + PADDING});
    _nextShelfY = SOLID_SIZE + PADDING;
    for (int y = 0; y < SOLID_SIZE; ++y) {
        std::fill_n(_image.pixels.begin() + y * _image.width, SOLID_SIZE, static_cast<std::uint8_t>(255));
    }
    for (const int radius : CIRCLE_RADII) {
        const std::vector<unsigned char> mask = CircleMask(radius);
        _circles.push_back(Add(2 * radius, 2 * radius, mask.data()));
    }
    ++_image.version;
    ++_generation;
}

AtlasRegion GlyphAtlas::Circle(float radius) const {
    std::size_t best = 0;
    float bestRatio = 1e30f;
    for (std::size_t i = 0; i < _circles.size(); ++i) {
        const float ratio = std::abs(std::log(std::max(radius, 0.5f) / static_cast<float>(CIRCLE_RADII[i])));
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = i;
        }
    }
    return _circles[best];
}

AtlasGlyph GlyphAtlas::Glyph(const FontFace& face, char32_t c, int outline) {
    const std::uint64_t key = GlyphKey(face.PixelSize(), outline, c);
    const auto found = _glyphs.find(key);
    if (found != _glyphs.end()) {
        return found->second;
    }
    GlyphImage image = face.Render(c);
    if (outline > 0 && image.width > 0) {
        image = Dilate(image, outline);
    }
    AtlasGlyph glyph;
    glyph.left = image.left;
    glyph.top = image.top;
    if (image.width > 0 && image.height > 0) {
        glyph.region = Add(image.width, image.height, image.coverage.data());
        glyph.visible = glyph.region.width > 0;
    }
    return _glyphs.emplace(key, glyph).first->second;
}

bool GlyphAtlas::TryPack(int width, int height, AtlasRegion& region) {
    const int w = width + 2 * PADDING;
    const int h = height + 2 * PADDING;
    for (Shelf& shelf : _shelves) {
        if (shelf.height >= h &&
            static_cast<float>(shelf.height) <= static_cast<float>(h) * SHELF_SLACK + 2.0f &&
            shelf.x + w <= _image.width) {
            region = AtlasRegion{shelf.x + PADDING, shelf.y + PADDING, width, height};
            shelf.x += w;
            return true;
        }
    }
    if (_nextShelfY + h > _image.height || w > _image.width) {
        return false;
    }
    _shelves.push_back(Shelf{_nextShelfY, h, w});
    region = AtlasRegion{PADDING, _nextShelfY + PADDING, width, height};
    _nextShelfY += h;
    return true;
}

AtlasRegion GlyphAtlas::Add(int width, int height, const unsigned char* coverage) {
    AtlasRegion region;
    while (!TryPack(width, height, region)) {
        if (_image.width < MAX_SIZE) {
            Grow();
        } else if (!_glyphs.empty()) {
            Start();  // full at the largest size: drop the glyphs, they come back as they are drawn
        } else {
            return AtlasRegion{};  // larger than an empty atlas: left out
        }
    }
    Write(region, coverage);
    ++_image.version;
    return region;
}

void GlyphAtlas::Grow() {
    const int oldWidth = _image.width;
    const int oldHeight = _image.height;
    std::vector<std::uint8_t> old = std::move(_image.pixels);
    _image.width *= 2;
    _image.height *= 2;
    _image.pixels.assign(static_cast<std::size_t>(_image.width * _image.height), 0);
    for (int y = 0; y < oldHeight; ++y) {
        std::copy_n(old.begin() + y * oldWidth, oldWidth, _image.pixels.begin() + y * _image.width);
    }
    ++_image.version;
    ++_generation;
}

void GlyphAtlas::Write(const AtlasRegion& region, const unsigned char* coverage) {
    for (int y = 0; y < region.height; ++y) {
        std::copy_n(coverage + y * region.width, region.width,
                    _image.pixels.begin() + (region.y + y) * _image.width + region.x);
    }
}

}  // namespace tw
