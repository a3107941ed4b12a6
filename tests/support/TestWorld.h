#pragma once
// A small game world for tests: an engine on a test data folder with the game's types and servers.

#include "app/GameTypes.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::test {

inline std::string GameDataDir() { return std::string(THRONGWAY_TEST_DATA_DIR) + "/game"; }

/// An engine with the screen, physics and UI servers on the test game data. The hub is emptied
/// when the world goes, so no test sees another's handlers.
class TestWorld {
public:
    explicit TestWorld(const std::string& dataDir = GameDataDir()) : engine((RegisterAllTypes(), dataDir)) {
        engine.AddSystem(std::make_unique<Display>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<UISystem>());
    }
    ~TestWorld() { GameEvents::Clear(); }

    AssetRef<GameData> LoadGameData(const std::string& path = "game_data.json") {
        LoadErrors errors;
        auto data = engine.Assets().Load<GameData>(path, errors);
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        return AssetRef<GameData>(data, path);
    }

    template <class T = SceneObject>
    TemplateRef<T> Template(const std::string& path) {
        LoadErrors errors;
        SceneObject* root = engine.Assets().LoadTemplate(path, errors);
        EXPECT_NE(root, nullptr) << errors.Describe();
        return TemplateRef<T>(root, path);
    }

    Scene& ActiveScene() { return engine.ActiveScene(); }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(dt);
        }
    }

    Engine engine;
};

}  // namespace tw::test
