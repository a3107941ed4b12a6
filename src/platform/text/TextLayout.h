#pragma once
// Lines of coloured text laid out at one font size: line breaks, word wrap, kerning and alignment.

#include "platform/math/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/text/ColorTags.h"

#include <string_view>
#include <vector>

namespace tw {

class FontFace;

/// One glyph placed on its line, in pixels of the face: the pen's x from the block's left edge and
/// the baseline's y from the block's top (y down).
struct PlacedGlyph {
    char32_t character = 0;
    float penX = 0.0f;
    float baselineY = 0.0f;
    Rgba color;
};

/// A block of laid-out text.
struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;           // ink advance of each line, trailing spaces left out
    std::vector<std::size_t> lineGlyphEnds;  // one past each line's last glyph
    float width = 0.0f;                      // the widest line
    float height = 0.0f;                     // from the first line's top to the last line's bottom
    bool brokeWords = false;                 // a word wider than the box had to be split
};

/// How a text is fitted into its box.
struct TextLayoutOptions {
    float maxWidth = 0.0f;  // pixels; 0 or less: lines break only at "\n"
    TextAlignment alignment = TextAlignment::Center;
};

/// The UTF-8 text's characters; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// Lays the runs out with `face`: a line ends at each "\n" and, with a width, before the word that
/// would cross it (a word wider than a whole line is split between characters). Lines are aligned
/// within the box (or within the widest line when there is no width): left, centred or right. A
/// character the font lacks is drawn as '?'; tabs are spaces and carriage returns are dropped.
TextBlock LayoutText(const std::vector<ColoredRun>& runs, const FontFace& face,
                     const TextLayoutOptions& options);

}  // namespace tw
