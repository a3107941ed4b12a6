/*
 * Turns coloured runs of UTF-8 text into positioned glyphs at one font size. LayoutText flattens
 * the runs into characters that carry their colour, cuts them at each "\n" and passes the ranges
 * to a LineBreaker, which finds where a line must end and then appends its glyphs and width to the
 * shared TextBlock. Glyphs are first placed from x = 0; a last pass shifts them for alignment,
 * because the widest line is known only once every line exists.
 */
#include "platform/text/TextLayout.h"

#include "platform/text/TrueTypeFont.h"

#include <algorithm>

namespace tw {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

struct Character {
    char32_t c;
    Rgba color;
};

// Tabs become spaces before the font is asked, while "\n" skips that question, since LayoutText
// cuts at it later. Colour goes with each character, so a word may span runs and still wrap and
// kern as one.
std::vector<Character> Characters(const std::vector<ColoredRun>& runs, const FontFace& face) {
    std::vector<Character> out;
    for (const ColoredRun& run : runs) {
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\r') {
                continue;
            }
            if (c == U'\t') {
                c = U' ';
            }
            if (c != U'\n' && !face.Has(c)) {
                c = U'?';
            }
            out.push_back(Character{c, run.color});
        }
    }
    return out;
}

// Lays one line-to-be (no "\n" in it) into as many lines as the width needs.
class LineBreaker {
public:
    LineBreaker(const FontFace& face, float maxWidth, TextBlock& block)
        : _face(face), _maxWidth(maxWidth), _block(block) {}

    // An empty range still emits one line, so blank lines keep their height. The loop always
    // advances: FindLineEnd returns a later index, or a space that the inner loop skips.
    void Paragraph(const std::vector<Character>& chars, std::size_t begin, std::size_t end) {
        std::size_t lineStart = begin;
        while (true) {
            const std::size_t lineEnd = FindLineEnd(chars, lineStart, end);
            EmitLine(chars, lineStart, lineEnd);
            std::size_t next = lineEnd;
            while (next < end && chars[next].c == U' ') {
                ++next;  // the spaces at a wrap belong to neither line
            }
            if (next >= end) {
                return;
            }
            lineStart = next;
        }
    }

private:
    // The end of the line starting at `start`: the whole rest when it fits, else the last space before
    // the first character that crosses the width, else that character (a word longer than the line).
    std::size_t FindLineEnd(const std::vector<Character>& chars, std::size_t start, std::size_t end) {
        if (_maxWidth <= 0.0f) {
            return end;
        }
        float pen = 0.0f;
        std::size_t lastSpace = start;
        bool hasSpace = false;
        // Spaces never trigger a break, and a line's first character is accepted at any width, or
        // a very narrow box would loop forever. With a width of 50, advances of 10 and no kerning,
        // "abc def" fits up to "d"; the "e" would reach 60, so the line ends at index 3, the
        // space.
        for (std::size_t i = start; i < end; ++i) {
            if (i > start) {
                pen += static_cast<float>(_face.Kerning(chars[i - 1].c, chars[i].c));
            }
            const char32_t c = chars[i].c;
            if (c == U' ') {
                if (i == start || chars[i - 1].c != U' ') {
                    lastSpace = i;  // a line ends at the first of the spaces before its next word
                }
                hasSpace = true;
            } else if (pen + static_cast<float>(_face.Advance(c)) > _maxWidth && i > start) {
                if (hasSpace) {
                    return lastSpace;
                }
                _block.brokeWords = true;
                return i;
            }
            pen += static_cast<float>(_face.Advance(c));
        }
        return end;
    }

    void EmitLine(const std::vector<Character>& chars, std::size_t begin, std::size_t end) {
        // The count of lines already emitted sets the height: an ascent of 20 and a skip of 25
        // give baselines 20, 45, 70. The pen must move here as it does in FindLineEnd, or lines
        // could cross the measured width.
        const float baseline =
            static_cast<float>(_block.lineWidths.size() * _face.LineSkip() + _face.Ascent());
        float pen = 0.0f;
        float ink = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            if (i > begin) {
                pen += static_cast<float>(_face.Kerning(chars[i - 1].c, chars[i].c));
            }
            _block.glyphs.push_back(PlacedGlyph{chars[i].c, pen, baseline, chars[i].color});
            pen += static_cast<float>(_face.Advance(chars[i].c));
            if (chars[i].c != U' ') {
                ink = pen;
            }
        }
        _block.lineWidths.push_back(ink);
        _block.lineGlyphEnds.push_back(_block.glyphs.size());
    }

    const FontFace& _face;
    float _maxWidth;
    TextBlock& _block;
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. Bytes C3
        // A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Surrogates and values past the Unicode range are refused too. Stepping one byte, not the
        // whole length, lets a valid character right after the damage still be read.
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

TextBlock LayoutText(const std::vector<ColoredRun>& runs, const FontFace& face,
                     const TextLayoutOptions& options) {
    TextBlock block;
    const std::vector<Character> chars = Characters(runs, face);
    LineBreaker breaker(face, options.maxWidth, block);
    std::size_t start = 0;
    // Running to i == size closes the last paragraph, so an empty text yields one line and "a\n"
    // two. The unsigned lines - 1 below relies on there being at least one.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].c == U'\n') {
            breaker.Paragraph(chars, start, i);
            start = i + 1;
        }
    }
    const std::size_t lines = block.lineWidths.size();
    block.width = lines == 0 ? 0.0f : *std::max_element(block.lineWidths.begin(), block.lineWidths.end());
    block.height = static_cast<float>((lines - 1) * static_cast<std::size_t>(face.LineSkip()) +
                                      static_cast<std::size_t>(face.Ascent() + face.Descent()));
    const float boxWidth = options.maxWidth > 0.0f ? options.maxWidth : block.width;
    std::size_t glyph = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        // In a box of 100 a line of 60 leaves 40: centred text moves by 20, right-aligned by 40. A
        // single glyph wider than the box makes the slack negative.
        const float slack = boxWidth - block.lineWidths[line];
        const float shift = options.alignment == TextAlignment::Left     ? 0.0f
                            : options.alignment == TextAlignment::Center ? slack * 0.5f
                                                                         : slack;
        for (; glyph < block.lineGlyphEnds[line]; ++glyph) {
            block.glyphs[glyph].penX += shift;
        }
    }
    return block;
}

}  // namespace tw
