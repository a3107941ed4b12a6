#pragma once
// Colour tags in texts: "<#FFF700>LEVEL 1</color>" colours the words between the tags.

#include "platform/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// A stretch of a text in one colour, its tags taken out.
struct ColoredRun {
    std::string text;  // UTF-8, may hold line breaks
    Rgba color;
};

/// Splits a text into runs of one colour, as a reader sees it. The tags are those the console
/// understands too: "<#RGB>", "<#RGBA>", "<#RRGGBB>", "<#RRGGBBAA>", "<color=NAME>" or "<color=#…>"
/// (the value may be quoted) and "</color>", in any letter case. Tags nest: a closing tag goes back to
/// the enclosing colour; a colour left open runs to the end of the text; a closing tag with nothing open
/// is dropped. Anything else in angle brackets ("<3", "<#GGHHII>", "<b>") is text and is shown. A
/// tag's colour keeps `base`'s alpha, times the tag's own alpha when it gives one. Neighbouring runs of
/// one colour are merged, and there are no empty runs.
std::vector<ColoredRun> ParseColorTags(std::string_view text, const Rgba& base);

}  // namespace tw
