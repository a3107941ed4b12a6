#pragma once
// A copy of the shipped data folder in which the fuzzer's input is one more file, and the engine that
// loads from it: the input can name every real template, clip and record, as a designer's file would.

#include "platform/engine/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tw::fuzz {

class FuzzDataFolder {
public:
    /// The folder of this process, made on first use and removed at exit.
    static FuzzDataFolder& Get();

    ~FuzzDataFolder();

    /// Writes the input as a file of its own, "<folder>/<stem><N><extension>" inside the data folder, and
    /// returns its data path (with `extension` empty, the name without it). The previous input's file
    /// is removed. A new name for every input keeps an input from being served from the cache.
    std::string PutInput(const std::string& folder, const std::string& stem, const std::string& extension,
                         const std::uint8_t* data, std::size_t size, bool nameWithExtension = true);

    /// The engine on the folder for the next input. It is kept for a thousand inputs, so that the shipped
    /// files that every input names are read once, and then made anew, so that what the inputs loaded
    /// does not pile up.
    Engine& EngineForNextInput();

private:
    FuzzDataFolder();

    std::filesystem::path _root;
    std::filesystem::path _lastInput;
    std::uint64_t _inputs = 0;
    std::unique_ptr<Engine> _engine;
    int _engineUses = 0;
};

}  // namespace tw::fuzz
