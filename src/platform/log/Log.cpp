#include "platform/log/Log.h"

#include "platform/log/LogFilter.h"
#include "platform/text/ColorTagReader.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace tw {
namespace {

/* COLOUR TAGS */

constexpr std::string_view ANSI_DEFAULT_COLOUR = "\x1b[39m";

void AppendNumber(std::string& out, int value) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendAnsiColour(std::string& out, const ColorTag& colour) {
    out += "\x1b[38;2;";
    AppendNumber(out, colour.r);
    out += ';';
    AppendNumber(out, colour.g);
    out += ';';
    AppendNumber(out, colour.b);
    out += 'm';
}

void AppendStripped(std::string& out, std::string_view text) {
    ForEachColorTagPart(
        text, [&](std::string_view part) { out += part; }, [](const ColorTag&) {});
}

void AppendAnsi(std::string& out, std::string_view text) {
    std::vector<ColorTag> open;
    ForEachColorTagPart(
        text, [&](std::string_view part) { out += part; },
        [&](const ColorTag& tag) {
            if (tag.kind == ColorTag::Kind::Open) {
                open.push_back(tag);
                AppendAnsiColour(out, tag);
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
    int colourTerminal = -1;          // whether standard output is a terminal: -1 until the first flush asks
    std::optional<LogFilter> filter;  // none: the terminal shows every line
    std::FILE* file = nullptr;        // every line, without colour; never closed, as lines may come at exit
    std::string fileOutput;
    std::chrono::steady_clock::time_point lastWrite;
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

// Whether standard output is a terminal is asked at the first flush with lines and kept: where it
// goes does not change during a run, and a headless run flushes on most frames.
bool WritesColour(Console& console) {
    if (console.noColour) {
        return false;
    }
    if (console.colourTerminal < 0) {
        console.colourTerminal = isatty(fileno(stdout)) == 1 ? 1 : 0;
    }
    return console.colourTerminal == 1;
}

void WriteBuffered(Console& console) {
    if (console.lines.empty()) {
        return;
    }
    const bool colour = WritesColour(console);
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
    console.lastWrite = std::chrono::steady_clock::now();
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

void Log::FlushWhenDue() {
    Console& console = TheConsole();
    std::lock_guard lock(console.mutex);
    if (console.lines.empty() || std::chrono::steady_clock::now() - console.lastWrite <
                                     std::chrono::duration<double>(FLUSH_EVERY_SECONDS)) {
        return;
    }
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
