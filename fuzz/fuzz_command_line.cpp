// The command line: the input is the arguments, one per line.

#include "app/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    const tw::ParsedCommandLine parsed = tw::ParseCommandLine(arguments, "assets");
    // Options to run with, or an exit code and the text to print: never both, never neither.
    const bool runs = parsed.options.has_value() && parsed.exitCode == 0 && parsed.message.empty();
    const bool stops = !parsed.options.has_value() && !parsed.message.empty();
    if (runs == stops) {
        std::abort();
    }
    return 0;
}
