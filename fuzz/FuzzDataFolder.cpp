#include "FuzzDataFolder.h"

#include "app/GameTypes.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace tw::fuzz {

namespace fs = std::filesystem;

constexpr int INPUTS_PER_ENGINE = 1000;

FuzzDataFolder& FuzzDataFolder::Get() {
    static FuzzDataFolder folder;
    return folder;
}

FuzzDataFolder::FuzzDataFolder() {
    RegisterAllTypes();
    std::string pattern = (fs::temp_directory_path() / "throngway-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for the fuzzer's data");
    }
    _root = fs::path(pattern) / "assets";
    fs::copy(THRONGWAY_DEFAULT_DATA_DIR, _root, fs::copy_options::recursive);
    // The first engine is made here, so that the engine's own tables of objects are made before this
    // folder is, and so outlive it at exit.
    EngineForNextInput();
}

FuzzDataFolder::~FuzzDataFolder() {
    _engine.reset();
    GameEvents::Clear();
    std::error_code ignored;
    fs::remove_all(_root.parent_path(), ignored);
}

std::string FuzzDataFolder::PutInput(const std::string& folder, const std::string& stem,
                                     const std::string& extension, const std::uint8_t* data, std::size_t size,
                                     bool nameWithExtension) {
    std::error_code ignored;
    if (!_lastInput.empty()) {
        fs::remove(_lastInput, ignored);
    }
    const std::string name = stem + std::to_string(++_inputs);
    _lastInput = _root / folder / (name + extension);
    std::ofstream(_lastInput, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return nameWithExtension ? folder + "/" + name + extension : name;
}

Engine& FuzzDataFolder::EngineForNextInput() {
    if (!_engine || ++_engineUses >= INPUTS_PER_ENGINE) {
        LogCapture quiet;
        _engine.reset();
        GameEvents::Clear();
        _engine = std::make_unique<Engine>(_root);
        _engine->AddSystem(std::make_unique<Display>());
        _engine->AddSystem(std::make_unique<PhysicsWorld>());
        _engine->AddSystem(std::make_unique<UISystem>());
        _engineUses = 0;
        // The whole shipped game, read once: the game data first, as the game reads it, so that the levels
        // that name it back find it being filled and load; every input then finds them in the cache.
        LoadErrors errors;
        _engine->Assets().Load<GameData>("game_data.json", errors);
    }
    return *_engine;
}

}  // namespace tw::fuzz
