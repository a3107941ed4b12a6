/*
 * Recognises one colour tag at the front of a text and turns it into bytes of red, green, blue and
 * alpha. ReadColorTag cuts out what stands between the brackets and hands it to HexColor after a
 * '#', or to ColorValue after "color=", which goes on to HexColor itself when the value starts
 * with '#'. An empty result at any step means the brackets are plain text. No state is kept
 * between calls.
 */
#include "platform/text/ColorTagReader.h"

#include <algorithm>
#include <array>

namespace tw {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The colour names a text may use, read alike on the screen and in the log.
constexpr std::array NAMED_COLORS{
    NamedColor{"aqua", 0x00FFFF},    NamedColor{"black", 0x000000},     NamedColor{"blue", 0x0000FF},
    NamedColor{"brown", 0xA52A2A},   NamedColor{"cyan", 0x00FFFF},      NamedColor{"darkblue", 0x0000A0},
    NamedColor{"fuchsia", 0xFF00FF}, NamedColor{"gray", 0x808080},      NamedColor{"green", 0x008000},
    NamedColor{"grey", 0x808080},    NamedColor{"lightblue", 0xADD8E6}, NamedColor{"lime", 0x00FF00},
    NamedColor{"magenta", 0xFF00FF}, NamedColor{"maroon", 0x800000},    NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000},   NamedColor{"orange", 0xFFA500},    NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xFF0000},     NamedColor{"silver", 0xC0C0C0},    NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xFFFFFF},   NamedColor{"yellow", 0xFFFF00},
};

// Longer brackets are never tags; the limit also keeps a text full of lone '<' linear to scan.
constexpr std::size_t LONGEST_TAG = 24;

// Folds ASCII letters only, so the locale plays no part and the bytes of other UTF-8 characters
// pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Gives -1 for anything but a hex digit; HexColor rules that out before it computes with the
// result.
int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// An opening tag of a colour; its length is set once the whole tag is read.
ColorTag Opening(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    ColorTag tag;
    tag.kind = ColorTag::Kind::Open;
    tag.r = r;
    tag.g = g;
    tag.b = b;
    tag.a = a;
    return tag;
}

// A colour of 3, 4, 6 or 8 hex digits.
std::optional<ColorTag> HexColor(std::string_view digits) {
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return Hex(c) >= 0; })) {
        return std::nullopt;
    }
    const bool isShort = digits.size() == 3 || digits.size() == 4;
    // No digits at all pass the test above and are turned away here.
    if (!isShort && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    auto channel = [&](std::size_t i) {
        // A short digit stands for itself twice, and 17 is 0x11: 'F' gives 15 * 17 = 255, '8'
        // gives 136 = 0x88.
        const int value = isShort ? Hex(digits[i]) * 17 : Hex(digits[2 * i]) * 16 + Hex(digits[2 * i + 1]);
        return static_cast<std::uint8_t>(value);
    };
    const std::size_t channels = isShort ? digits.size() : digits.size() / 2;
    return Opening(channel(0), channel(1), channel(2), channels == 4 ? channel(3) : std::uint8_t{255});
}

std::optional<ColorTag> ColorValue(std::string_view value) {
    // The size test keeps a lone quote from being both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        return HexColor(value.substr(1));
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoringCase(value, named.name)) {
            // The casts keep the low byte: orange, 0xFFA500, gives 0xFF, then 0xA5 out of 0xFFA5,
            // then 0x00.
            return Opening(static_cast<std::uint8_t>(named.rgb >> 16),
                           static_cast<std::uint8_t>(named.rgb >> 8), static_cast<std::uint8_t>(named.rgb),
                           255);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ColorTag> ReadColorTag(std::string_view text) {
    const std::size_t end = text.substr(0, LONGEST_TAG).find('>');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // With '<' as the first byte `end` is at least 1, so `end - 1` cannot wrap around.
    const std::string_view inner = text.substr(1, end - 1);
    if (EqualsIgnoringCase(inner, "/color")) {
        return ColorTag{ColorTag::Kind::Close, end + 1};
    }
    std::optional<ColorTag> open;
    if (!inner.empty() && inner.front() == '#') {
        open = HexColor(inner.substr(1));
    } else if (inner.size() > 6 && EqualsIgnoringCase(inner.substr(0, 6), "color=")) {
        open = ColorValue(inner.substr(6));
    }
    if (open) {
        // ForEachColorTagPart steps over the tag by this length: "<#FFF>" has its '>' at 5 and is
        // 6 long.
        open->length = end + 1;
    }
    return open;
}

}  // namespace tw
