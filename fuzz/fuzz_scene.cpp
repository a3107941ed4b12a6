// A scene file, loaded as the game loads a scene: its objects built and placed in the played scene.

#include "FuzzDataFolder.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::FuzzDataFolder& folder = tw::fuzz::FuzzDataFolder::Get();
    const std::string scene = folder.PutInput("scenes", "Fuzz_Input_", ".json", data, size, false);
    tw::LogCapture quiet;
    tw::Engine& engine = folder.EngineForNextInput();
    tw::LoadErrors errors;
    engine.LoadScene(scene, errors);
    return 0;
}
