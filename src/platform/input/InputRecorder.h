#pragma once
// Records the input of a run as an input file that plays it back.

#include "platform/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tw {

/// Writes what changed in the input, frame by frame, in the format of InputScript.
///
/// Record is called once a frame, after Input::BeginFrame, with the frame's number; it writes a line
/// for each pointer button that went down or up, for a pointer move otherwise, for each key and named
/// button that went down or up, each axis whose value changed, and each UI button tap. Every line of a
/// frame carries that frame's number and the pointer lines its final position, so playing the file
/// gives the same Input::Frame() in every frame. What the game consumed (ConsumePointer, taken taps)
/// does not matter: the recorder reads the input as its source gave it.
///
/// The file is created, empty but for a comment line, at construction; the lines are buffered and
/// written by Flush and by the destructor. A file that cannot be created or written is reported as an
/// error in the log once, and the recorder then does nothing.
class InputRecorder {
public:
    explicit InputRecorder(std::filesystem::path path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Record(std::uint64_t frame, const Input& input);

    /// Writes the buffered lines to the file; false if they could not be written.
    bool Flush();

    /// Whether everything recorded so far could be written.
    bool Ok() const { return _error.empty(); }
    /// Why the file cannot be written: "Cannot write the input recording \"PATH\": REASON".
    const std::string& Error() const { return _error; }

private:
    void Fail(const std::string& reason);

    std::filesystem::path _path;
    std::ofstream _file;
    std::string _buffer;
    InputFrame _previous;
    std::string _error;
};

}  // namespace tw
