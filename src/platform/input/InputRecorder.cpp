#include "platform/input/InputRecorder.h"

#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <system_error>
#include <vector>

namespace tw {
namespace {

// Lines are written in chunks of about this much, so a long run neither holds them all nor writes
// every frame.
constexpr std::size_t FLUSH_BYTES = 64 * 1024;

InputScriptEntry AtFrame(std::uint64_t frame, InputScriptEntry::Kind kind) {
    InputScriptEntry entry;
    entry.frame = frame;
    entry.kind = kind;
    return entry;
}

}  // namespace

InputRecorder::InputRecorder(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code ignored;
    if (std::filesystem::is_directory(_path, ignored)) {
        Fail("it is a folder");
        return;
    }
    errno = 0;
    _file.open(_path, std::ios::binary | std::ios::trunc);
    if (!_file) {
        Fail(errno != 0 ? std::generic_category().message(errno) : "it cannot be created");
        return;
    }
    _buffer = "# Recorded input, one change per line; play it back with --input\n";
    Flush();
}

InputRecorder::~InputRecorder() {
    Flush();
}

void InputRecorder::Record(std::uint64_t frame, const Input& input) {
    if (!Ok()) {
        return;
    }
    using Kind = InputScriptEntry::Kind;
    const InputFrame& now = input.Frame();
    std::vector<InputScriptEntry> entries;

    // Every pointer line carries the frame's final position, so no separate move is needed with one.
    for (int button = 0; button < POINTER_BUTTON_COUNT; ++button) {
        const SwitchState& state = now.pointerButtons[static_cast<std::size_t>(button)];
        if (state.down || state.up) {
            InputScriptEntry& entry =
                entries.emplace_back(AtFrame(frame, state.down ? Kind::PointerDown : Kind::PointerUp));
            entry.pointerButton = button;
            entry.position = now.pointerPosition;
        }
    }
    if (entries.empty() && now.pointerPosition != _previous.pointerPosition) {
        entries.emplace_back(AtFrame(frame, Kind::PointerMove)).position = now.pointerPosition;
    }
    for (std::size_t index = 0; index < KEY_COUNT; ++index) {
        if (now.keys[index].down || now.keys[index].up) {
            InputScriptEntry& entry = entries.emplace_back(AtFrame(frame, Kind::Key));
            entry.key = static_cast<Key>(index);
            entry.down = now.keys[index].down;
        }
    }
    for (const auto& [name, value] : now.axes) {
        const auto before = _previous.axes.find(name);
        if (before == _previous.axes.end() || before->second != value) {
            InputScriptEntry& entry = entries.emplace_back(AtFrame(frame, Kind::Axis));
            entry.name = name;
            entry.value = value;
        }
    }
    for (const auto& [name, state] : now.buttons) {
        if (state.down || state.up) {
            InputScriptEntry& entry = entries.emplace_back(AtFrame(frame, Kind::Button));
            entry.name = name;
            entry.down = state.down;
        }
    }
    for (const std::string& name : now.buttonTaps) {
        entries.emplace_back(AtFrame(frame, Kind::Tap)).name = name;
    }

    for (const InputScriptEntry& entry : entries) {
        _buffer += InputScript::FormatLine(entry);
        _buffer += '\n';
    }
    _previous = now;
    if (_buffer.size() >= FLUSH_BYTES) {
        Flush();
    }
}

bool InputRecorder::Flush() {
    if (!Ok()) {
        return false;
    }
    _file << _buffer;
    _file.flush();
    if (!_file) {
        Fail("writing to it failed");
        return false;
    }
    _buffer.clear();
    return true;
}

void InputRecorder::Fail(const std::string& reason) {
    _error = "Cannot write the input recording \"" + _path.string() + "\": " + reason;
    _buffer.clear();
    Log::Error(_error);
}

}  // namespace tw
