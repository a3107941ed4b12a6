#pragma once
// Reading colour tags: the one reader behind the screen's coloured runs and the log's terminal colours.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

/// A colour tag as written: "<#RGB>", "<#RGBA>", "<#RRGGBB>", "<#RRGGBBAA>", "<color=NAME>" or
/// "<color=#…>" (the value may be quoted) opens a colour, "</color>" closes one, in any letter case.
struct ColorTag {
    enum class Kind { Open, Close };

    Kind kind = Kind::Close;
    std::size_t length = 0;  // bytes, angle brackets included
    // An opening tag's colour in bytes; the alpha is 255 when the tag gives none.
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

/// The tag at the start of `text` (which starts with '<'), if it is one. Anything else in angle
/// brackets ("<3", "<#GGHHII>", "<b>", a bracket longer than any tag) is not.
std::optional<ColorTag> ReadColorTag(std::string_view text);

/// Calls `onText` for every non-empty run of plain text and `onTag` for every tag, in order.
template <class OnText, class OnTag>
void ForEachColorTagPart(std::string_view text, OnText&& onText, OnTag&& onTag) {
    std::size_t start = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::optional<ColorTag> tag = ReadColorTag(text.substr(at));
        if (!tag) {
            ++at;
            continue;
        }
        if (at > start) {
            onText(text.substr(start, at - start));
        }
        onTag(*tag);
        at += tag->length;
        start = at;
    }
    if (start < text.size()) {
        onText(text.substr(start));
    }
}

}  // namespace tw
