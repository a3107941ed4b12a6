#pragma once
// Scripted input: timed pointer, key, axis and button changes read from a file and played into the
// game's input, for tests, headless runs and recordings played back.

#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

/// One timed change of the input: one line of an input file.
///
/// It is due at a frame (the clock's frame count, the first frame being 1) or, without one, once the
/// game time reaches `time` seconds.
struct InputScriptEntry {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Axis, Button, Tap };

    std::optional<std::uint64_t> frame;
    double time = 0.0;
    Kind kind = Kind::PointerMove;
    int pointerButton = 0;      // PointerDown, PointerUp
    Vec2 position{0.0f, 0.0f};  // every pointer kind
    Key key = Key::A;           // Key
    bool down = false;          // Key, Button
    std::string name;           // Axis, Button, Tap (the UI button's object name)
    float value = 0.0f;         // Axis

    bool operator==(const InputScriptEntry&) const = default;
};

/// One bad line of an input file.
struct InputScriptError {
    std::string file;
    std::size_t line = 0;  // 1-based; 0 when the file itself could not be read
    std::string message;   // what was expected there

    /// "file:line: message", or "file: message" without a line.
    std::string Describe() const;
};

struct InputScriptLoad;

/// The entries of an input file, in file order.
///
/// The file is JSON Lines: one JSON object per line; blank lines and lines whose first non-blank
/// character is '#' are ignored. Each object has exactly one of "frame" (a whole number, 0 or more)
/// and "time" (seconds, 0 or more), and one of these, with no other fields:
///     {"frame": 30, "pointer": "down", "x": 270, "y": 800}       also "up" (both may add "button": 0..2)
///     {"frame": 31, "pointer": "move", "x": 275, "y": 790}
///     {"time": 1.5, "key": "LeftShift", "down": true}             a key by its KeyName
///     {"frame": 40, "axis": "Horizontal", "value": 1}
///     {"frame": 41, "button": "Jump", "down": true}               a named button ("button" is a
///                                                                 pointer button only with "pointer")
///     {"frame": 90, "tap": "StartButton"}                         a UI button by its object's name
/// Pointer positions are pixels as Input has them (origin top-left, y down); "x", "y" and "value"
/// must fit in a float.
class InputScript {
public:
    /// Reads and checks a whole file. A file with any bad line loads no entries at all.
    static InputScriptLoad Load(const std::filesystem::path& path);
    /// The same from text already read; `fileName` names it in the errors.
    static InputScriptLoad Parse(std::string_view text, std::string_view fileName);

    /// The entry as one line of the file format (no line break), such that parsing it gives the entry
    /// back exactly, floats included.
    static std::string FormatLine(const InputScriptEntry& entry);

    InputScript() = default;
    explicit InputScript(std::vector<InputScriptEntry> entries) : _entries(std::move(entries)) {}

    const std::vector<InputScriptEntry>& Entries() const { return _entries; }

private:
    std::vector<InputScriptEntry> _entries;
};

/// What loading an input file gave: the script when there is no error, and every error found.
struct InputScriptLoad {
    InputScript script;
    std::vector<InputScriptError> errors;

    bool Ok() const { return errors.empty(); }
    /// One error per line of text.
    std::string Describe() const;
};

/// Plays a script into an input: each entry is applied once, in the frame it falls due.
///
/// Call Apply once a frame after the clock has started the frame and before Input::BeginFrame, so
/// that the entries of frame N are what the game reads during frame N.
class ScriptedInputSource {
public:
    explicit ScriptedInputSource(InputScript script);

    /// Applies, in file order, every entry not applied yet that is due by `frame` or `gameTime`. A time
    /// within a microsecond of the game time counts as reached, so that a time which is a whole number
    /// of frames is not pushed to the next frame by the clock's float rounding.
    void Apply(std::uint64_t frame, double gameTime, Input& input);

    /// Whether every entry has been applied.
    bool Finished() const { return _remaining == 0; }

private:
    InputScript _script;
    std::vector<std::size_t> _byFrame;  // the entries with a frame, by frame
    std::vector<std::size_t> _byTime;   // the entries with a time, by time
    std::size_t _nextByFrame = 0;       // the first of _byFrame not applied yet
    std::size_t _nextByTime = 0;
    std::vector<std::size_t> _due;  // this frame's entries, kept to reuse its memory
    std::size_t _remaining = 0;
};

}  // namespace tw
