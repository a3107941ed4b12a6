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

namespace {

constexpr float FAR_AWAY = 1e20f;

// The squared distance to the nearest zero of `f` along one line, in place (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas): linear in the length of the line.
void DistanceAlongLine(std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                       std::vector<float>& z) {
    const int n = static_cast<int>(f.size());
    auto at = [](auto& values, int i) -> auto& {
        return values[static_cast<std::size_t>(i)];
    };
    auto meet = [&](int q, int p) {
        return ((at(f, q) + static_cast<float>(q * q)) - (at(f, p) + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -FAR_AWAY;
    z[1] = FAR_AWAY;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, at(v, k));
        while (s <= at(z, k)) {
            --k;
            s = meet(q, at(v, k));
        }
        ++k;
        at(v, k) = q;
        at(z, k) = s;
        at(z, k + 1) = FAR_AWAY;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (at(z, k + 1) < static_cast<float>(q)) {
            ++k;
        }
        const int p = at(v, k);
        at(d, q) = static_cast<float>((q - p) * (q - p)) + at(f, p);
    }
    f.swap(d);
}

}  // namespace

GlyphImage Dilate(const GlyphImage& glyph, int radius) {
    const int grow = radius + 1;
    GlyphImage out;
    out.width = glyph.width + 2 * grow;
    out.height = glyph.height + 2 * grow;
    out.left = glyph.left - grow;
    out.top = glyph.top - grow;
    const auto w = static_cast<std::size_t>(out.width);
    const auto h = static_cast<std::size_t>(out.height);
    // The squared distance of every pixel to the glyph's inside (its pixels at least half covered),
    // columns first and then rows.
    std::vector<float> distance(w * h, FAR_AWAY);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] >= 128) {
                distance[static_cast<std::size_t>(y + grow) * w + static_cast<std::size_t>(x + grow)] = 0.0f;
            }
        }
    }
    const std::size_t longest = std::max(w, h);
    std::vector<float> line(longest);
    std::vector<float> scratch(longest);
    std::vector<int> v(longest);
    std::vector<float> z(longest + 1);
    for (std::size_t x = 0; x < w; ++x) {
        line.resize(h);
        scratch.resize(h);
        for (std::size_t y = 0; y < h; ++y) {
            line[y] = distance[y * w + x];
        }
        DistanceAlongLine(line, scratch, v, z);
        for (std::size_t y = 0; y < h; ++y) {
            distance[y * w + x] = line[y];
        }
    }
    for (std::size_t y = 0; y < h; ++y) {
        line.assign(distance.begin() + static_cast<std::ptrdiff_t>(y * w),
                    distance.begin() + static_cast<std::ptrdiff_t>((y + 1) * w));
        scratch.resize(w);
        DistanceAlongLine(line, scratch, v, z);
        std::copy(line.begin(), line.end(), distance.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    // Full out to `radius` beyond the glyph's edge (half a pixel past its inside), fading over one pixel;
    // never less than the glyph itself, so its own soft edge stays filled.
    out.coverage.assign(w * h, 0);
    const float reach = static_cast<float>(radius) + 1.0f;
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const float ring = std::clamp(reach - std::sqrt(distance[y * w + x]), 0.0f, 1.0f);
            float own = 0.0f;
            const int gx = static_cast<int>(x) - grow;
            const int gy = static_cast<int>(y) - grow;
            if (gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height) {
                own = static_cast<float>(glyph.coverage[static_cast<std::size_t>(gy * glyph.width + gx)]) /
                      255.0f;
            }
            out.coverage[y * w + x] = static_cast<unsigned char>(std::lround(std::max(ring, own) * 255.0f));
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
    _skyline.clear();
    _glyphs.clear();
    _circles.clear();
    // The solid block first, at (0, 0), with no padding: (0, 0) must be covered.
    _skyline.push_back(Span{0, SOLID_SIZE + PADDING, SOLID_SIZE + PADDING});
    _skyline.push_back(Span{SOLID_SIZE + PADDING, 0, _image.width - SOLID_SIZE - PADDING});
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

int GlyphAtlas::TopOver(std::size_t first, int width) const {
    int top = 0;
    const int right = _skyline[first].x + width;
    for (std::size_t i = first; i < _skyline.size() && _skyline[i].x < right; ++i) {
        top = std::max(top, _skyline[i].y);
    }
    return top;
}

bool GlyphAtlas::TryPack(int width, int height, AtlasRegion& region) {
    const int w = width + 2 * PADDING;
    const int h = height + 2 * PADDING;
    // The lowest place where the image fits on the skyline, the leftmost of equals: glyphs of
    // every size settle into the gaps between taller ones, instead of each size opening a row of
    // its own across the whole atlas.
    std::size_t best = _skyline.size();
    int bestTop = 0;
    for (std::size_t i = 0; i < _skyline.size() && _skyline[i].x + w <= _image.width; ++i) {
        const int top = TopOver(i, w);
        if (top + h <= _image.height && (best == _skyline.size() || top < bestTop)) {
            best = i;
            bestTop = top;
        }
    }
    if (best == _skyline.size()) {
        return false;
    }
    const int x = _skyline[best].x;
    region = AtlasRegion{x + PADDING, bestTop + PADDING, width, height};
    Raise(best, x, w, bestTop + h);
    return true;
}

void GlyphAtlas::Raise(std::size_t first, int x, int width, int y) {
    // The spans under [x, x + width) give way to one span at the new height.
    const int right = x + width;
    std::size_t last = first;
    while (last < _skyline.size() && _skyline[last].x + _skyline[last].width <= right) {
        ++last;
    }
    if (last < _skyline.size() && _skyline[last].x < right) {
        Span& cut = _skyline[last];
        cut.width -= right - cut.x;
        cut.x = right;
    }
    _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(first),
                   _skyline.begin() + static_cast<std::ptrdiff_t>(last));
    _skyline.insert(_skyline.begin() + static_cast<std::ptrdiff_t>(first), Span{x, y, width});
    // Neighbours at one height are one span, so the search stays short.
    for (std::size_t i = 1; i < _skyline.size();) {
        if (_skyline[i].y == _skyline[i - 1].y) {
            _skyline[i - 1].width += _skyline[i].width;
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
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
    _skyline.push_back(Span{oldWidth, 0, _image.width - oldWidth});  // the new right half is empty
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
