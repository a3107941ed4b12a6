/*
 * Turns text into line segments with a Hershey stroke font, or does nothing where the library's
 * header is absent. Strokes walks the characters with a pen position and hands each segment to the
 * caller's sink, while Measure repeats the same walk adding up widths only. The two must agree on
 * scale, line height and the replacement character, or centred texts would sit off their point.
 * The font is loaded once, and a failed load leaves a null pointer that both methods check.
 */
#include "platform/debug/StrokeFont.h"

#include "platform/log/Log.h"

// The library's header declares C functions without saying so. The web build has no such library: its
// overlay draws its lines and boxes without their labels.
#if __has_include(<hersheyfont.h>)
#define TW_STROKE_FONT 1
extern "C" {
#include <hersheyfont.h>
}
#endif

#include <algorithm>

namespace tw {
namespace {

constexpr const char* FONT_NAME = "futural";  // the simplex roman of the Hershey set
constexpr float CAP_UNITS = 21.0f;            // a capital's height in font units
constexpr float DESCENT_UNITS = 7.0f;
constexpr float LINE_UNITS = 32.0f;

}  // namespace

#if !defined(TW_STROKE_FONT)
// In this variant the font pointer stays null, so Ok() is false, Strokes never calls its sink and
// Measure returns zero.
StrokeFont::StrokeFont() = default;
StrokeFont::~StrokeFont() = default;
const StrokeFont& StrokeFont::Get() {
    static const StrokeFont font;
    return font;
}
void StrokeFont::Strokes(std::string_view, const Vec2&, float, const StrokeSink&) const {}
Vec2 StrokeFont::Measure(std::string_view, float) const {
    return Vec2(0.0f);
}
#else
StrokeFont::StrokeFont() : _font(hershey_font_load(FONT_NAME)) {
    if (_font == nullptr) {
        Log::Warning(std::string("The debug texts' stroke font \"") + FONT_NAME +
                     "\" is missing (install hershey-fonts-data): debug texts are not drawn");
    }
}

StrokeFont::~StrokeFont() {
    if (_font != nullptr) {
        hershey_font_free(_font);
    }
}

const StrokeFont& StrokeFont::Get() {
    static const StrokeFont font;
    return font;
}

void StrokeFont::Strokes(std::string_view text, const Vec2& topLeft, float capHeight,
                         const StrokeSink& sink) const {
    if (_font == nullptr) {
        return;
    }
    // Font units to pixels: capitals 14 pixels tall give a scale of 2/3, so a new line moves the
    // pen down by about 21.3 pixels.
    const float scale = capHeight / CAP_UNITS;
    Vec2 pen = topLeft;
    for (const char c : text) {
        if (c == '\n') {
            pen = Vec2(topLeft.x, pen.y + LINE_UNITS * scale);
            continue;
        }
        // Without the cast, a byte above 127 would become a negative index where char is signed.
        // Text is looked up byte by byte, so a multi-byte UTF-8 character takes several lookups.
        const hershey_glyph* glyph = hershey_font_glyph(_font, static_cast<unsigned char>(c));
        if (glyph == nullptr || glyph->width == 0) {
            glyph = hershey_font_glyph(_font, '?');  // a character the font lacks shows as a question mark
        }
        if (glyph == nullptr) {
            continue;
        }
        for (const hershey_path* path = glyph->paths; path != nullptr; path = path->next) {
            // A path is a connected run of points, so n points give n - 1 strokes; starting at 1
            // lets an empty or single-point path draw nothing.
            for (unsigned i = 1; i < path->nverts; ++i) {
                auto point = [&](const hershey_vertex& v) {
                    // Font y points up and screen y down: y = 21 lands on the pen's line, and y =
                    // 0, the baseline, one capital height below it.
                    return Vec2(pen.x + static_cast<float>(v.x) * scale,
                                pen.y + (CAP_UNITS - static_cast<float>(v.y)) * scale);
                };
                sink(point(path->verts[i - 1]), point(path->verts[i]));
            }
        }
        pen.x += static_cast<float>(glyph->width) * scale;
    }
}

Vec2 StrokeFont::Measure(std::string_view text, float capHeight) const {
    if (_font == nullptr) {
        return Vec2(0.0f);
    }
    const float scale = capHeight / CAP_UNITS;
    float widest = 0.0f;
    float line = 0.0f;
    int lines = 1;
    for (const char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        const hershey_glyph* glyph = hershey_font_glyph(_font, static_cast<unsigned char>(c));
        if (glyph == nullptr || glyph->width == 0) {
            glyph = hershey_font_glyph(_font, '?');
        }
        line += glyph != nullptr ? static_cast<float>(glyph->width) * scale : 0.0f;
    }
    // The last line has no newline to close it, so its width is compared here.
    widest = std::max(widest, line);
    // Two lines at a scale of 1 measure 32 + 21 + 7 = 60 pixels high. Empty text still counts as
    // one line, 28 units high and 0 wide.
    return Vec2(widest, (static_cast<float>(lines - 1) * LINE_UNITS + CAP_UNITS + DESCENT_UNITS) * scale);
}

#endif

}  // namespace tw
