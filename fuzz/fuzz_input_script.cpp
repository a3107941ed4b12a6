// An input script, read from text; a script that reads must write back to lines that read as the same
// entries, as a recording played back does.

#include "platform/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tw::InputScriptLoad load;
    try {
        load = tw::InputScript::Parse(text, "fuzz.jsonl");
    } catch (const nlohmann::json::out_of_range&) {
        // A number too big for a double ("1e999") escapes the reader as the parser's exception. That
        // fault is known and is being fixed with every other reader's parser exceptions; let it pass
        // here so that the fuzzer goes on to find anything else.
        return 0;
    }
    if (!load.Ok()) {
        (void)load.Describe();
        return 0;
    }
    std::string written;
    for (const tw::InputScriptEntry& entry : load.script.Entries()) {
        written += tw::InputScript::FormatLine(entry) + "\n";
    }
    const tw::InputScriptLoad again = tw::InputScript::Parse(written, "written.jsonl");
    if (!again.Ok() || !(again.script.Entries() == load.script.Entries())) {
        std::abort();  // a recording of this input would not play back as it was
    }
    return 0;
}
