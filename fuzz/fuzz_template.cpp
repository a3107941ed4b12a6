// A template file: objects, their components and the templates they nest.

#include "FuzzDataFolder.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"

// A template that does not load is an ordinary outcome here, so the errors are collected and
// dropped; an input counts only when it crashes, hangs or trips a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::FuzzDataFolder& folder = tw::fuzz::FuzzDataFolder::Get();
    const std::string file = folder.PutInput("templates", "fuzz_input_", ".json", data, size);
    tw::LogCapture quiet;
    tw::Engine& engine = folder.EngineForNextInput();
    tw::LoadErrors errors;
    engine.Assets().LoadTemplate(file, errors);
    return 0;
}
