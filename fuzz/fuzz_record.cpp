// A data record file: the game's settings (which name the levels and characters) or a boss's.

#include "FuzzDataFolder.h"
#include "core/BossData.h"
#include "core/GameData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the record type, so that one corpus holds both.
    const bool boss = (data[0] & 1) != 0;
    tw::fuzz::FuzzDataFolder& folder = tw::fuzz::FuzzDataFolder::Get();
    const std::string file =
        folder.PutInput(boss ? "bosses" : ".", "fuzz_input_", ".json", data + 1, size - 1);
    tw::LogCapture quiet;
    tw::Engine& engine = folder.EngineForNextInput();
    tw::LoadErrors errors;
    if (boss) {
        engine.Assets().Load<tw::BossData>(file, errors);
    } else {
        engine.Assets().Load<tw::GameData>(file, errors);
    }
    return 0;
}
