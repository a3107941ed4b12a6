// An animation clip file: curves of positions, rotations, scales and weights, and its events.

#include "FuzzDataFolder.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::fuzz::FuzzDataFolder& folder = tw::fuzz::FuzzDataFolder::Get();
    const std::string file = folder.PutInput("clips", "fuzz_input_", ".json", data, size);
    tw::LogCapture quiet;
    tw::Engine& engine = folder.EngineForNextInput();
    tw::LoadErrors errors;
    engine.Assets().Load<tw::AnimationClip>(file, errors);
    return 0;
}
