#include "platform/text/ColorTags.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tw {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The same names as the console's, so a text reads the same in the log and on the screen.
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

// Longer brackets are never tags (the console draws the same line).
constexpr std::size_t LONGEST_TAG = 24;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A colour of 3, 4, 6 or 8 hex digits; its alpha is 1 when not given.
std::optional<Rgba> HexColor(std::string_view digits) {
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return Hex(c) >= 0; })) {
        return std::nullopt;
    }
    const bool isShort = digits.size() == 3 || digits.size() == 4;
    if (!isShort && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    auto channel = [&](std::size_t i) {
        const int value = isShort ? Hex(digits[i]) * 17 : Hex(digits[2 * i]) * 16 + Hex(digits[2 * i + 1]);
        return static_cast<float>(value) / 255.0f;
    };
    const std::size_t channels = isShort ? digits.size() : digits.size() / 2;
    return Rgba{channel(0), channel(1), channel(2), channels == 4 ? channel(3) : 1.0f};
}

std::optional<Rgba> ColorValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        return HexColor(value.substr(1));
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoringCase(value, named.name)) {
            return Rgba{static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                        static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

struct Tag {
    bool isClose = false;
    std::size_t length = 0;
    Rgba color;
};

std::optional<Tag> ReadTag(std::string_view text) {
    const std::size_t end = text.substr(0, LONGEST_TAG).find('>');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(1, end - 1);
    if (EqualsIgnoringCase(inner, "/color")) {
        return Tag{true, end + 1, {}};
    }
    std::optional<Rgba> color;
    if (!inner.empty() && inner.front() == '#') {
        color = HexColor(inner.substr(1));
    } else if (inner.size() > 6 && EqualsIgnoringCase(inner.substr(0, 6), "color=")) {
        color = ColorValue(inner.substr(6));
    }
    if (!color) {
        return std::nullopt;
    }
    return Tag{false, end + 1, *color};
}

void Append(std::vector<ColoredRun>& runs, std::string_view text, const Rgba& color) {
    if (text.empty()) {
        return;
    }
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
    auto current = [&] { return open.empty() ? base : open.back(); };
    std::size_t start = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::optional<Tag> tag = ReadTag(text.substr(at));
        if (!tag) {
            ++at;
            continue;
        }
        Append(runs, text.substr(start, at - start), current());
        if (tag->isClose) {
            if (!open.empty()) {
                open.pop_back();
            }
        } else {
            Rgba color = tag->color;
            color.a *= base.a;
            open.push_back(color);
        }
        at += tag->length;
        start = at;
    }
    Append(runs, text.substr(start), current());
    return runs;
}

}  // namespace tw
