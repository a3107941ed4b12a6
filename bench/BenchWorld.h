#pragma once
// A game world for benchmarks: the engine on the test game data with the game's types.

#include "ProfileWindow.h"

#include "app/GameTypes.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "level/Level.h"
#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

#include <chrono>
#include <memory>
#include <string>

namespace tw::bench {

class BenchWorld {
public:
    BenchWorld() : engine((RegisterAllTypes(), std::string(THRONGWAY_TEST_DATA_DIR) + "/game")) {
        engine.AddSystem(std::make_unique<Display>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        LoadErrors errors;
        gameData = AssetRef<GameData>(engine.Assets().Load<GameData>("game_data.json", errors), "game_data.json");
    }
    ~BenchWorld() { GameEvents::Clear(); }

    Level& LoadLevel(const std::string& path) {
        LoadErrors errors;
        SceneObject* prototype = engine.Assets().LoadTemplate(path, errors);
        Level* level = Instantiate(TemplateRef<Level>(prototype, path));
        level->Initialize(1, *gameData);
        return *level;
    }

    Engine engine;
    AssetRef<GameData> gameData;
};

/// Times one call in seconds, for benchmarks that set up every iteration outside the timing.
template <class Call>
double TimeOnce(const Call& call) {
    const ProfileWindow profiled;
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace tw::bench
