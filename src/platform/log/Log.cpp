#include "platform/log/Log.h"

#include "platform/log/LogFilter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace tw {
namespace {

/* COLOUR TAGS */

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Tag {
    enum class Kind { Open, Close };

    Kind kind = Kind::Close;
    std::size_t length = 0;  // bytes, angle brackets included
    Rgb colour;
};

struct NamedColour {
    std::string_view name;
    Rgb colour;
};

constexpr std::array NAMED_COLOURS{
    NamedColour{"aqua", {0, 255, 255}},        NamedColour{"black", {0, 0, 0}},
    NamedColour{"blue", {0, 0, 255}},          NamedColour{"brown", {165, 42, 42}},
    NamedColour{"cyan", {0, 255, 255}},        NamedColour{"darkblue", {0, 0, 160}},
    NamedColour{"fuchsia", {255, 0, 255}},     NamedColour{"gray", {128, 128, 128}},
    NamedColour{"green", {0, 128, 0}},         NamedColour{"grey", {128, 128, 128}},
    NamedColour{"lightblue", {173, 216, 230}}, NamedColour{"lime", {0, 255, 0}},
    NamedColour{"magenta", {255, 0, 255}},     NamedColour{"maroon", {128, 0, 0}},
    NamedColour{"navy", {0, 0, 128}},          NamedColour{"olive", {128, 128, 0}},
    NamedColour{"orange", {255, 165, 0}},      NamedColour{"purple", {128, 0, 128}},
    NamedColour{"red", {255, 0, 0}},           NamedColour{"silver", {192, 192, 192}},
    NamedColour{"teal", {0, 128, 128}},        NamedColour{"white", {255, 255, 255}},
    NamedColour{"yellow", {255, 255, 0}},
};

// Longer brackets are never tags; the limit also keeps a text full of lone '<' linear to scan.
constexpr std::size_t LONGEST_TAG = 24;

constexpr std::string_view ANSI_DEFAULT_COLOUR = "\x1b[39m";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = LowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "RGB", "RGBA", "RRGGBB" or "RRGGBBAA"; the alpha is read and ignored.
std::optional<Rgb> ParseHexColour(std::string_view digits) {
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; })) {
        return std::nullopt;
    }
    auto channel = [&](std::size_t index, bool shortForm) {
        if (shortForm) {
            return static_cast<std::uint8_t>(HexDigit(digits[index]) * 17);
        }
        return static_cast<std::uint8_t>(HexDigit(digits[2 * index]) * 16 + HexDigit(digits[2 * index + 1]));
    };
    if (digits.size() == 3 || digits.size() == 4) {
        return Rgb{channel(0, true), channel(1, true), channel(2, true)};
    }
    if (digits.size() == 6 || digits.size() == 8) {
        return Rgb{channel(0, false), channel(1, false), channel(2, false)};
    }
    return std::nullopt;
}

std::optional<Rgb> ParseColourValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        return ParseHexColour(value.substr(1));
    }
    for (const NamedColour& named : NAMED_COLOURS) {
        if (EqualsIgnoringCase(value, named.name)) {
            return named.colour;
        }
    }
    return std::nullopt;
}

// The tag at the start of `text` (which starts with '<'), if it is one.
std::optional<Tag> ReadTag(std::string_view text) {
    const std::size_t end = text.substr(0, LONGEST_TAG).find('>');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(1, end - 1);
    if (EqualsIgnoringCase(inner, "/color")) {
        return Tag{Tag::Kind::Close, end + 1, {}};
    }
    std::optional<Rgb> colour;
    if (!inner.empty() && inner.front() == '#') {
        colour = ParseHexColour(inner.substr(1));
    } else if (StartsWithIgnoringCase(inner, "color=")) {
        colour = ParseColourValue(inner.substr(6));
    }
    if (!colour) {
        return std::nullopt;
    }
    return Tag{Tag::Kind::Open, end + 1, *colour};
}

// Calls onText for every run of plain text and onTag for every tag, in order.
template <class OnText, class OnTag>
void ForEachPart(std::string_view text, OnText&& onText, OnTag&& onTag) {
    std::size_t start = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::optional<Tag> tag = ReadTag(text.substr(at));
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

void AppendNumber(std::string& out, int value) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendAnsiColour(std::string& out, Rgb colour) {
    out += "\x1b[38;2;";
    AppendNumber(out, colour.r);
    out += ';';
    AppendNumber(out, colour.g);
    out += ';';
    AppendNumber(out, colour.b);
    out += 'm';
}

void AppendStripped(std::string& out, std::string_view text) {
    ForEachPart(
        text, [&](std::string_view part) { out += part; }, [](const Tag&) {});
}

void AppendAnsi(std::string& out, std::string_view text) {
    std::vector<Rgb> open;
    ForEachPart(
        text, [&](std::string_view part) { out += part; },
        [&](const Tag& tag) {
            if (tag.kind == Tag::Kind::Open) {
                open.push_back(tag.colour);
                AppendAnsiColour(out, tag.colour);
            } else if (!open.empty()) {
                open.pop_back();
                if (open.empty()) {
                    out += ANSI_DEFAULT_COLOUR;
                } else {
                    AppendAnsiColour(out, open.back());
                }
            }
        });
    if (!open.empty()) {
        out += ANSI_DEFAULT_COLOUR;  // a colour left open must not run into the next line
    }
}

/* CONSOLE */

constexpr std::size_t FLUSH_AT_BYTES = 64 * 1024;

// A line waiting in the buffer: its text and context name are ranges of Console::bytes, so buffering a
// line costs two appends and no allocation of its own.
struct BufferedLine {
    LogLevel level = LogLevel::Info;
    bool hasContext = false;
    std::size_t textBegin = 0;
    std::size_t textSize = 0;
    std::size_t contextBegin = 0;
    std::size_t contextSize = 0;
};

struct Console {
    std::mutex mutex;
    std::string bytes;
    std::vector<BufferedLine> lines;
    std::string output;  // kept between flushes so a frame's flush reuses its memory
    std::vector<LogCapture*> captures;
    bool exiting = false;  // after the exit flush, lines are written at once
    bool noColour = false;
    std::optional<LogFilter> filter;  // none: the terminal shows every line
    std::FILE* file = nullptr;        // every line, without colour; never closed, as lines may come at exit
    std::string fileOutput;
};

void WriteBuffered(Console& console);

Console& MakeConsole() {
    auto* console = new Console;
    const char* noColour = std::getenv("NO_COLOR");
    console->noColour = noColour != nullptr && noColour[0] != '\0';
    console->bytes.reserve(FLUSH_AT_BYTES + 4096);
    return *console;
}

// Deliberately never destroyed, because objects destroyed at exit may still log. The exit handler writes
// what is buffered; whatever is logged after it is written at once.
Console& TheConsole() {
    static Console& console = []() -> Console& {
        Console& made = MakeConsole();
        std::atexit([] {
            Console& atExit = TheConsole();
            std::lock_guard lock(atExit.mutex);
            WriteBuffered(atExit);
            atExit.exiting = true;
        });
        return made;
    }();
    return console;
}

std::string_view LevelPrefix(LogLevel level, bool colour) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return colour ? "\x1b[33m[warning]\x1b[39m " : "[warning] ";
        case LogLevel::Error:
            return colour ? "\x1b[31m[error]\x1b[39m " : "[error] ";
    }
    return "";
}

void AppendLine(std::string& out, const BufferedLine& line, std::string_view bytes, bool colour) {
    out += LevelPrefix(line.level, colour);
    const std::string_view text = bytes.substr(line.textBegin, line.textSize);
    if (colour) {
        AppendAnsi(out, text);
    } else {
        AppendStripped(out, text);
    }
    if (line.hasContext) {
        out += " (context: ";
        out += bytes.substr(line.contextBegin, line.contextSize);
        out += ')';
    }
    out += '\n';
}

// The colour decision is made when writing, not when logging, because what matters is where standard
// output goes at that moment; one isatty per flush is nothing.
void WriteBuffered(Console& console) {
    if (console.lines.empty()) {
        return;
    }
    const bool colour = !console.noColour && isatty(fileno(stdout)) == 1;
    const std::string_view bytes = console.bytes;
    std::string& out = console.output;
    for (const BufferedLine& line : console.lines) {
        const std::string_view text = bytes.substr(line.textBegin, line.textSize);
        if (console.file != nullptr) {
            AppendLine(console.fileOutput, line, bytes, false);
        }
        if (!console.filter || console.filter->Shows(line.level, text)) {
            AppendLine(out, line, bytes, colour);
        }
    }
    if (!out.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        out.clear();
    }
    if (console.file != nullptr && !console.fileOutput.empty()) {
        std::fwrite(console.fileOutput.data(), 1, console.fileOutput.size(), console.file);
        std::fflush(console.file);
        console.fileOutput.clear();
    }
    console.bytes.clear();
    console.lines.clear();
}

void Buffer(Console& console, LogLevel level, std::string_view text, const std::string* contextName) {
    BufferedLine line;
    line.level = level;
    line.textBegin = console.bytes.size();
    line.textSize = text.size();
    console.bytes += text;
    if (contextName != nullptr) {
        line.hasContext = true;
        line.contextBegin = console.bytes.size();
        line.contextSize = contextName->size();
        console.bytes += *contextName;
    }
    console.lines.push_back(line);
}

}  // namespace

/* LOG */

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Flush() {
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    WriteBuffered(console);
}

void Log::SetConsoleFilter(const LogFilter& filter) {
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    WriteBuffered(console);  // the lines logged so far were logged under the old view
    console.filter = filter;
}

bool Log::SetFile(const std::string& path, std::string& error) {
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (file == nullptr && !path.empty()) {
        error = "cannot write the log file \"" + path + "\"";
        return false;
    }
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    WriteBuffered(console);
    if (console.file != nullptr) {
        std::fclose(console.file);
    }
    console.file = file;
    return true;
}

std::string Log::StripColorTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendStripped(out, text);
    return out;
}

std::string Log::ColorTagsToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 32);
    AppendAnsi(out, text);
    return out;
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    // Asked before taking the lock: a name is the object's own code.
    const std::string contextName = context != nullptr ? context->ObjectName() : std::string();
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    if (!console.captures.empty()) {
        LogCapture& capture = *console.captures.back();
        capture._lines.push_back(
            LogLine{level, std::string(text), contextName, context != nullptr ? context->Id() : ObjectId{}});
        if (!capture._echo) {
            return;
        }
    }
    Buffer(console, level, text, context != nullptr ? &contextName : nullptr);
    if (level == LogLevel::Error || console.exiting || console.bytes.size() >= FLUSH_AT_BYTES) {
        WriteBuffered(console);
    }
}

/* CAPTURE */

LogCapture::LogCapture(bool echo) : _echo(echo) {
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    console.captures.push_back(this);
}

LogCapture::~LogCapture() {
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    // Usually the last one, but a capture may end out of order.
    const auto found = std::find(console.captures.begin(), console.captures.end(), this);
    if (found != console.captures.end()) {
        console.captures.erase(found);
    }
}

const std::vector<LogLine>& LogCapture::Lines() const {
    return _lines;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
        return line.text.find(text) != std::string::npos;
    }));
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    _lines.clear();
}

}  // namespace tw
