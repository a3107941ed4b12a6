#pragma once
// Texts as pen strokes, for the debug drawing: a single-line vector font drawn with lines, so debug
// texts need no glyph atlas and stay sharp at any size.

#include "platform/math/Math.h"

#include <functional>
#include <string_view>

struct hershey_font;

namespace tw {

/// Lays out texts in the system's simplex stroke font. Screen coordinates: pixels, y down.
class StrokeFont {
public:
    using StrokeSink = std::function<void(const Vec2& from, const Vec2& to)>;

    /// The shared font, loaded on first use; Ok() is false when the font files are missing.
    static const StrokeFont& Get();

    bool Ok() const { return _font != nullptr; }
    /// Calls `sink` for every stroke of `text`, its first line's capitals `capHeight` pixels tall with
    /// their top at `topLeft`. A newline starts the next line below.
    void Strokes(std::string_view text, const Vec2& topLeft, float capHeight, const StrokeSink& sink) const;
    /// The width and height in pixels that Strokes covers, descenders included.
    Vec2 Measure(std::string_view text, float capHeight) const;

    ~StrokeFont();
    StrokeFont(const StrokeFont&) = delete;
    StrokeFont& operator=(const StrokeFont&) = delete;

private:
    StrokeFont();
    ::hershey_font* _font = nullptr;
};

}  // namespace tw
