/*
 * Turns tagged text into coloured runs in one pass, with a stack of open colours whose top, or
 * `base` when it is empty, colours the next piece of text.
 */
#include "platform/text/ColorTags.h"

#include "platform/text/ColorTagReader.h"

namespace tw {
namespace {

float Channel(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

// Merging matters because a dropped or redundant tag still splits the text into two calls.
void Append(std::vector<ColoredRun>& runs, std::string_view text, const Rgba& color) {
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back(ColoredRun{std::string(text), color});
}

}  // namespace

std::vector<ColoredRun> ParseColorTags(std::string_view text, const Rgba& base) {
    std::vector<ColoredRun> runs;
    std::vector<Rgba> open;
    ForEachColorTagPart(
        text, [&](std::string_view part) { Append(runs, part, open.empty() ? base : open.back()); },
        [&](const ColorTag& tag) {
            if (tag.kind == ColorTag::Kind::Close) {
                if (!open.empty()) {
                    open.pop_back();
                }
                return;
            }
            // Alpha is scaled by `base`, not by the enclosing colour, so nested tags don't fade
            // each other.
            open.push_back(Rgba{Channel(tag.r), Channel(tag.g), Channel(tag.b), Channel(tag.a) * base.a});
        });
    return runs;
}

}  // namespace tw
