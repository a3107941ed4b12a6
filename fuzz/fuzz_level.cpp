// A level template: its road, gates, obstacles, crowds and boss, each naming the templates it uses.

#include "FuzzDataFolder.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::FuzzDataFolder& folder = tw::fuzz::FuzzDataFolder::Get();
    const std::string file = folder.PutInput("levels", "fuzz_input_", ".json", data, size);
    tw::LogCapture quiet;
    tw::Engine& engine = folder.EngineForNextInput();
    tw::LoadErrors errors;
    engine.Assets().LoadTemplate(file, errors);
    return 0;
}
