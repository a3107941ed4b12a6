#include "platform/input/InputScript.h"

#include "platform/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tw {
namespace {

using Json = nlohmann::json;

/* THE FORMAT */

constexpr std::string_view FRAME = "frame";
constexpr std::string_view TIME = "time";
constexpr std::string_view POINTER = "pointer";
constexpr std::string_view KEY = "key";
constexpr std::string_view AXIS = "axis";
constexpr std::string_view BUTTON = "button";
constexpr std::string_view TAP = "tap";
constexpr std::string_view X = "x";
constexpr std::string_view Y = "y";
constexpr std::string_view DOWN = "down";
constexpr std::string_view VALUE = "value";

// A time this close below the game time is due already (see ScriptedInputSource::Apply).
constexpr double TIME_SLACK_SECONDS = 1e-6;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string JsonString(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The shortest decimal that reads back as the same float, read as the JSON parser reads it (a double,
// then narrowed); the exact double of the float when the shortest text would not survive that.
std::string FormatFloat(float value) {
#if defined(_LIBCPP_VERSION)
    // This C++ library has no floating-point to_chars: the fewest significant digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::array<char, 64> text{};
        const int length = std::snprintf(text.data(), text.size(), "%.*g", digits, static_cast<double>(value));
        if (static_cast<float>(std::strtod(text.data(), nullptr)) == value) {
            return std::string(text.data(), static_cast<std::size_t>(length));
        }
    }
#else
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double readBack = 0.0;
    std::from_chars(text.data(), written.ptr, readBack);
    if (static_cast<float>(readBack) == value) {
        return std::string(text.data(), written.ptr);
    }
#endif
    return Json(static_cast<double>(value)).dump();
}

/* READING ONE LINE */

// Checks one line's object and builds its entry; the first problem found is kept as the message.
class EntryReader {
public:
    explicit EntryReader(const Json& object) : _object(object) {}

    std::optional<InputScriptEntry> Read();
    const std::string& Message() const { return _message; }

private:
    bool Has(std::string_view field) const { return _object.contains(field); }
    const Json& Field(std::string_view field) const { return _object.at(std::string(field)); }
    bool Fail(std::string message);

    bool ReadTiming();
    bool ReadKind();
    bool OnlyFields(const std::vector<std::string_view>& allowed);
    bool ReadNumber(std::string_view field, float& value);
    bool ReadBool(std::string_view field, bool& value);
    bool ReadName(std::string_view field, std::string& value);
    bool ReadPointer();
    bool ReadKey();

    const Json& _object;
    InputScriptEntry _entry;
    std::string_view _kindField;
    std::string _message;
};

bool EntryReader::Fail(std::string message) {
    _message = std::move(message);
    return false;
}

std::optional<InputScriptEntry> EntryReader::Read() {
    if (!ReadTiming() || !ReadKind()) {
        return std::nullopt;
    }
    bool ok = false;
    if (_kindField == POINTER) {
        ok = ReadPointer();
    } else if (_kindField == KEY) {
        ok = OnlyFields({KEY, DOWN}) && ReadKey() && ReadBool(DOWN, _entry.down);
    } else if (_kindField == AXIS) {
        _entry.kind = InputScriptEntry::Kind::Axis;
        ok = OnlyFields({AXIS, VALUE}) && ReadName(AXIS, _entry.name) && ReadNumber(VALUE, _entry.value);
    } else if (_kindField == BUTTON) {
        _entry.kind = InputScriptEntry::Kind::Button;
        ok = OnlyFields({BUTTON, DOWN}) && ReadName(BUTTON, _entry.name) && ReadBool(DOWN, _entry.down);
    } else {
        _entry.kind = InputScriptEntry::Kind::Tap;
        ok = OnlyFields({TAP}) && ReadName(TAP, _entry.name);
    }
    return ok ? std::optional(_entry) : std::nullopt;
}

bool EntryReader::ReadTiming() {
    if (Has(FRAME) == Has(TIME)) {
        return Fail("expected exactly one of \"frame\" (a frame number) and \"time\" (seconds of game time)");
    }
    if (Has(FRAME)) {
        const Json& frame = Field(FRAME);
        if (!frame.is_number_unsigned()) {
            return Fail("expected \"frame\" to be a whole frame number, 0 or more");
        }
        _entry.frame = frame.get<std::uint64_t>();
        return true;
    }
    const Json& time = Field(TIME);
    if (!time.is_number() || !std::isfinite(time.get<double>()) || time.get<double>() < 0.0) {
        return Fail("expected \"time\" to be seconds of game time, 0 or more");
    }
    _entry.time = time.get<double>();
    return true;
}

bool EntryReader::ReadKind() {
    // "button" names a pointer button beside "pointer", and a named button on its own.
    std::vector<std::string_view> kinds;
    for (std::string_view field : {POINTER, KEY, AXIS, TAP}) {
        if (Has(field)) {
            kinds.push_back(field);
        }
    }
    if (!Has(POINTER) && Has(BUTTON)) {
        kinds.push_back(BUTTON);
    }
    if (kinds.size() != 1) {
        std::string found;
        for (std::string_view kind : kinds) {
            found += (found.empty() ? " (found " : " and ") + Quoted(kind);
        }
        return Fail("expected exactly one of \"pointer\", \"key\", \"axis\", \"button\" and \"tap\"" +
                    (found.empty() ? std::string() : found + ")"));
    }
    _kindField = kinds.front();
    return true;
}

bool EntryReader::OnlyFields(const std::vector<std::string_view>& allowed) {
    for (const auto& [field, value] : _object.items()) {
        if (field == FRAME || field == TIME ||
            std::find(allowed.begin(), allowed.end(), field) != allowed.end()) {
            continue;
        }
        std::string expected;
        for (std::string_view name : allowed) {
            expected += (expected.empty() ? "" : ", ") + Quoted(name);
        }
        return Fail("unknown field " + JsonString(field) + " in " + Quoted(_kindField) +
                    " entry (expected \"frame\" or \"time\" and " + expected + ")");
    }
    return true;
}

bool EntryReader::ReadNumber(std::string_view field, float& value) {
    if (!Has(field) || !Field(field).is_number()) {
        return Fail("expected " + Quoted(field) + " to be a number");
    }
    // Beyond this a number would round to an infinite float (the largest float plus half a step).
    constexpr double FLOAT_LIMIT = 0x1.ffffffp127;
    const double number = Field(field).get<double>();
    if (!(std::abs(number) < FLOAT_LIMIT)) {
        return Fail("expected " + Quoted(field) + " to be a number within the range of a float");
    }
    value = static_cast<float>(number);
    return true;
}

bool EntryReader::ReadBool(std::string_view field, bool& value) {
    if (!Has(field) || !Field(field).is_boolean()) {
        return Fail("expected " + Quoted(field) + " to be true or false");
    }
    value = Field(field).get<bool>();
    return true;
}

bool EntryReader::ReadName(std::string_view field, std::string& value) {
    if (!Field(field).is_string() || Field(field).get_ref<const std::string&>().empty()) {
        return Fail("expected " + Quoted(field) + " to be a name, a text that is not empty");
    }
    value = Field(field).get<std::string>();
    return true;
}

bool EntryReader::ReadPointer() {
    const Json& action = Field(POINTER);
    const std::string text = action.is_string() ? action.get<std::string>() : std::string();
    if (text == "down" || text == "up") {
        _entry.kind =
            text == "down" ? InputScriptEntry::Kind::PointerDown : InputScriptEntry::Kind::PointerUp;
        if (!OnlyFields({POINTER, X, Y, BUTTON})) {
            return false;
        }
    } else if (text == "move") {
        _entry.kind = InputScriptEntry::Kind::PointerMove;
        if (!OnlyFields({POINTER, X, Y})) {
            return false;
        }
    } else {
        return Fail("expected \"pointer\" to be \"down\", \"move\" or \"up\"");
    }
    if (!ReadNumber(X, _entry.position.x) || !ReadNumber(Y, _entry.position.y)) {
        return false;
    }
    if (Has(BUTTON)) {
        const Json& button = Field(BUTTON);
        if (!button.is_number_unsigned() || button.get<std::uint64_t>() >= POINTER_BUTTON_COUNT) {
            return Fail("expected \"button\" to be a pointer button: 0 (primary), 1 or 2");
        }
        _entry.pointerButton = static_cast<int>(button.get<std::uint64_t>());
    }
    return true;
}

bool EntryReader::ReadKey() {
    _entry.kind = InputScriptEntry::Kind::Key;
    const Json& name = Field(KEY);
    const std::optional<Key> key = name.is_string() ? KeyFromName(name.get<std::string>()) : std::nullopt;
    if (!key) {
        return Fail(
            "expected \"key\" to be a key name such as \"A\", \"Digit1\", \"Space\" or \"LeftShift\"" +
            (name.is_string() ? ", not " + JsonString(name.get<std::string>()) : std::string()));
    }
    _entry.key = *key;
    return true;
}

/* THE LINES OF A FILE */

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\f\v");
    return text.substr(first, last - first + 1);
}

std::optional<InputScriptEntry> ParseLine(std::string_view line, std::string& message) {
    JsonTextError error;
    std::optional<Json> parsed = ParseJsonText(line, error);
    if (!parsed) {
        message = "expected one JSON object on the line; it is not valid JSON (column " +
                  std::to_string(error.column) + ": " + error.reason + ")";
        return std::nullopt;
    }
    const Json& object = *parsed;
    if (!object.is_object()) {
        message = "expected a JSON object, {...}";
        return std::nullopt;
    }
    EntryReader reader(object);
    std::optional<InputScriptEntry> entry = reader.Read();
    message = reader.Message();
    return entry;
}

}  // namespace

std::string InputScriptError::Describe() const {
    return line == 0 ? file + ": " + message : file + ":" + std::to_string(line) + ": " + message;
}

std::string InputScriptLoad::Describe() const {
    std::string text;
    for (const InputScriptError& error : errors) {
        text += error.Describe() + "\n";
    }
    return text;
}

InputScriptLoad InputScript::Load(const std::filesystem::path& path) {
    const std::string fileName = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return {{}, {{fileName, 0, "expected an input file, found a folder"}}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const bool missing = !std::filesystem::exists(path, error);
        return {{}, {{fileName, 0, missing ? "no such file" : "the file cannot be read"}}};
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return {{}, {{fileName, 0, "the file cannot be read"}}};
    }
    return Parse(text, fileName);
}

InputScriptLoad InputScript::Parse(std::string_view text, std::string_view fileName) {
    constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
    if (text.starts_with(UTF8_BOM)) {
        text.remove_prefix(UTF8_BOM.size());
    }
    InputScriptLoad load;
    std::vector<InputScriptEntry> entries;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string message;
        std::optional<InputScriptEntry> entry;
        try {
            entry = ParseLine(line, message);
        } catch (const std::exception& thrown) {
            // The parser's own errors are already messages; this keeps anything else from escaping.
            message = std::string("expected one JSON object on the line (") + thrown.what() + ")";
        }
        if (entry) {
            entries.push_back(std::move(*entry));
        } else {
            load.errors.push_back({std::string(fileName), lineNumber, std::move(message)});
        }
    }
    if (load.Ok()) {
        load.script = InputScript(std::move(entries));
    }
    return load;
}

std::string InputScript::FormatLine(const InputScriptEntry& entry) {
    std::string line = "{";
    line +=
        entry.frame ? "\"frame\": " + std::to_string(*entry.frame) : "\"time\": " + Json(entry.time).dump();
    const auto field = [&line](std::string_view name, const std::string& value) {
        line += ", " + Quoted(name) + ": " + value;
    };
    const auto pointer = [&](std::string_view action, bool withButton) {
        field(POINTER, Quoted(action));
        field(X, FormatFloat(entry.position.x));
        field(Y, FormatFloat(entry.position.y));
        if (withButton && entry.pointerButton != 0) {
            field(BUTTON, std::to_string(entry.pointerButton));
        }
    };
    switch (entry.kind) {
        case InputScriptEntry::Kind::PointerDown:
            pointer("down", true);
            break;
        case InputScriptEntry::Kind::PointerMove:
            pointer("move", false);
            break;
        case InputScriptEntry::Kind::PointerUp:
            pointer("up", true);
            break;
        case InputScriptEntry::Kind::Key:
            field(KEY, Quoted(KeyName(entry.key)));
            field(DOWN, entry.down ? "true" : "false");
            break;
        case InputScriptEntry::Kind::Axis:
            field(AXIS, JsonString(entry.name));
            field(VALUE, FormatFloat(entry.value));
            break;
        case InputScriptEntry::Kind::Button:
            field(BUTTON, JsonString(entry.name));
            field(DOWN, entry.down ? "true" : "false");
            break;
        case InputScriptEntry::Kind::Tap:
            field(TAP, JsonString(entry.name));
            break;
    }
    return line + "}";
}

/* PLAYING */

namespace {

void ApplyEntry(const InputScriptEntry& entry, Input& input) {
    switch (entry.kind) {
        case InputScriptEntry::Kind::PointerDown:
            input.PressPointer(entry.pointerButton, entry.position);
            break;
        case InputScriptEntry::Kind::PointerMove:
            input.MovePointer(entry.position);
            break;
        case InputScriptEntry::Kind::PointerUp:
            input.ReleasePointer(entry.pointerButton, entry.position);
            break;
        case InputScriptEntry::Kind::Key:
            input.SetKey(entry.key, entry.down);
            break;
        case InputScriptEntry::Kind::Axis:
            input.SetAxis(entry.name, entry.value);
            break;
        case InputScriptEntry::Kind::Button:
            input.SetButton(entry.name, entry.down);
            break;
        case InputScriptEntry::Kind::Tap:
            input.TapButton(entry.name);
            break;
    }
}

}  // namespace

ScriptedInputSource::ScriptedInputSource(InputScript script)
    : _script(std::move(script)), _remaining(_script.Entries().size()) {
    const std::vector<InputScriptEntry>& entries = _script.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        (entries[index].frame ? _byFrame : _byTime).push_back(index);
    }
    // Stable: entries due at the same moment keep their file order.
    std::stable_sort(_byFrame.begin(), _byFrame.end(),
                     [&](std::size_t a, std::size_t b) { return *entries[a].frame < *entries[b].frame; });
    std::stable_sort(_byTime.begin(), _byTime.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].time < entries[b].time; });
}

void ScriptedInputSource::Apply(std::uint64_t frame, double gameTime, Input& input) {
    const std::vector<InputScriptEntry>& entries = _script.Entries();
    // Each list is in due order, so a cursor over each finds the newly due entries without rescanning.
    _due.clear();
    for (; _nextByFrame < _byFrame.size() && *entries[_byFrame[_nextByFrame]].frame <= frame;
         ++_nextByFrame) {
        _due.push_back(_byFrame[_nextByFrame]);
    }
    for (;
         _nextByTime < _byTime.size() && gameTime + TIME_SLACK_SECONDS >= entries[_byTime[_nextByTime]].time;
         ++_nextByTime) {
        _due.push_back(_byTime[_nextByTime]);
    }
    std::sort(_due.begin(), _due.end());
    for (std::size_t index : _due) {
        ApplyEntry(entries[index], input);
    }
    _remaining -= _due.size();
}

}  // namespace tw
