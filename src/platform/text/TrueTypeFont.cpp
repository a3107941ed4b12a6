/*
 * Wraps SDL_ttf for layout and drawing. TrueTypeFont starts the library, tests the file by opening
 * one probe size, then opens further sizes on request and keeps each FontFace in a map until it is
 * itself destroyed. A FontFace owns one TTF_Font, answers measurements from it and renders a glyph
 * to a tightly cropped coverage image placed relative to the pen.
 */
#include "platform/text/TrueTypeFont.h"

#include "platform/log/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace tw {
namespace {

constexpr int PROBE_SIZE = 32;  // opened at once, so that a bad file is found when the font is opened

}  // namespace

FontFace::FontFace(TTF_Font* font, int pixelSize) : _font(font), _pixelSize(pixelSize) {
    // Our own layout places every glyph, so the font's hinting stays light: shapes keep their weight.
    TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(_font, 1);
    _ascent = TTF_FontAscent(_font);
    // SDL_ttf gives the descent as a negative offset from the baseline, so the sign is turned
    // here.
    _descent = -TTF_FontDescent(_font);
    _lineSkip = TTF_FontLineSkip(_font);
}

FontFace::~FontFace() {
    TTF_CloseFont(_font);
}

bool FontFace::Has(char32_t c) const {
    return TTF_GlyphIsProvided32(_font, static_cast<Uint32>(c)) != 0;
}

// Cached because wrapping measures a character to find the line's end and again to place it. A
// failed lookup is remembered as 0. The map changes inside a const method without a lock, so one
// face must not be measured from two threads at once.
int FontFace::Advance(char32_t c) const {
    const auto found = _advances.find(c);
    if (found != _advances.end()) {
        return found->second;
    }
    int advance = 0;
    if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) !=
        0) {
        advance = 0;
    }
    _advances.emplace(c, advance);
    return advance;
}

int FontFace::Kerning(char32_t left, char32_t right) const {
    return TTF_GetFontKerningSizeGlyphs32(_font, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

GlyphImage FontFace::Render(char32_t c) const {
    GlyphImage image;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) != 0 ||
        maxX <= minX || maxY <= minY) {
        return image;  // a space, or nothing to draw
    }
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(_font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return image;
    }
    // In ARGB8888 alpha is the top byte of each 32-bit pixel, which the shift by 24 below reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) {
        return image;
    }
    // The surface's pen stands `xStart` pixels in (a glyph reaching left of the pen shifts it) and its
    // baseline `ascent` rows down, lower when a glyph rises above the ascent.
    const int xStart = std::max(0, -minX);
    // With an ascent of 20, a glyph reaching 23 puts the baseline at row 23; if its first inked
    // row is 0, top becomes -23.
    const int baseline = _ascent + std::max(0, maxY - _ascent);
    // The box starts inside out, so a surface with no visible pixel leaves x1 below x0 and the
    // image stays empty.
    int x0 = argb->w;
    int x1 = -1;
    int y0 = argb->h;
    int y1 = -1;
    SDL_LockSurface(argb);
    auto alpha = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        return static_cast<unsigned char>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alpha(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        image.width = x1 - x0 + 1;
        image.height = y1 - y0 + 1;
        image.left = x0 - xStart;
        image.top = y0 - baseline;
        image.coverage.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                image.coverage[static_cast<std::size_t>(y * image.width + x)] = alpha(x0 + x, y0 + y);
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

TrueTypeFont::TrueTypeFont(std::filesystem::path file) : _file(std::move(file)) {}

std::unique_ptr<TrueTypeFont> TrueTypeFont::Open(const std::filesystem::path& file, std::string& error) {
    // SDL_ttf counts its initialisations, so every font may take and release one.
    if (TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        return nullptr;
    }
    // Created before the probe is opened, so that on failure its destructor matches TTF_Init with
    // TTF_Quit, after the error text has been read.
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont(file));
    TTF_Font* probe = TTF_OpenFont(file.string().c_str(), PROBE_SIZE);
    if (probe == nullptr) {
        error = "cannot open the font " + file.string() + ": " + TTF_GetError();
        return nullptr;
    }
    font->_faces.emplace(PROBE_SIZE, std::make_unique<FontFace>(probe, PROBE_SIZE));
    return font;
}

TrueTypeFont::~TrueTypeFont() {
    // The faces must close their fonts while the library still runs; left to member destruction,
    // they would go after TTF_Quit.
    _faces.clear();
    TTF_Quit();
}

FontFace* TrueTypeFont::Face(int pixelSize) {
    // Clamping before the lookup makes 600 and 512 share one face. The map keeps ownership, so the
    // pointer lasts as long as this object. A failed open is not stored, and the next call tries
    // again.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const auto found = _faces.find(pixelSize);
    if (found != _faces.end()) {
        return found->second.get();
    }
    TTF_Font* opened = TTF_OpenFont(_file.string().c_str(), pixelSize);
    if (opened == nullptr) {
        Log::Error("Cannot open the font " + _file.string() + " at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
        return nullptr;
    }
    return _faces.emplace(pixelSize, std::make_unique<FontFace>(opened, pixelSize)).first->second.get();
}

}  // namespace tw
