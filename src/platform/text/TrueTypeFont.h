#pragma once
// A TrueType font opened at the pixel sizes the screen needs, through SDL_ttf (no display needed).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace tw {

/// One glyph's coverage, one byte per pixel, row 0 at the top, and where it sits against the pen:
/// its top-left pixel is `left` pixels right of the pen and `top` pixels below the baseline (negative:
/// above it).
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<unsigned char> coverage;
};

/// The font at one size: an em of `PixelSize` pixels.
class FontFace {
public:
    FontFace(_TTF_Font* font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return _pixelSize; }
    /// Pixels above the baseline that a line keeps for its tallest glyphs.
    int Ascent() const { return _ascent; }
    /// Pixels below the baseline, positive.
    int Descent() const { return _descent; }
    /// From one baseline to the next.
    int LineSkip() const { return _lineSkip; }

    /// Whether the font draws this character (others are drawn as '?').
    bool Has(char32_t c) const;
    /// How far the pen moves after the character, in pixels.
    int Advance(char32_t c) const;
    /// The pen's extra move between a pair (negative: closer), from the font's kerning table.
    int Kerning(char32_t left, char32_t right) const;
    GlyphImage Render(char32_t c) const;

private:
    _TTF_Font* _font;
    int _pixelSize;
    int _ascent = 0;
    int _descent = 0;
    int _lineSkip = 0;
    mutable std::unordered_map<char32_t, int> _advances;
};

/// A font file and its faces, opened lazily at each pixel size asked for.
class TrueTypeFont {
public:
    /// The font, or null with `error` saying why (a missing or unreadable file).
    static std::unique_ptr<TrueTypeFont> Open(const std::filesystem::path& file, std::string& error);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    /// The face of that em size (clamped to 1…MAX_PIXEL_SIZE); null only if the file stops opening.
    FontFace* Face(int pixelSize);

    static constexpr int MAX_PIXEL_SIZE = 512;

private:
    explicit TrueTypeFont(std::filesystem::path file);

    std::filesystem::path _file;
    std::map<int, std::unique_ptr<FontFace>> _faces;
};

}  // namespace tw
