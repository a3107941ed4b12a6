#pragma once
// The shipped game for benchmarks: the data of assets/ (its men, enemy crowds, bosses and traps),
// the game's scene and systems, and a level chosen through the progress store.

#include "BenchWorld.h"

#include "app/GameTypes.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/StoreKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UISystem.h"

#include <memory>
#include <string>

namespace tw::bench {

inline constexpr float FRAME = 1.0f / 60.0f;

class ShippedGame {
public:
    /// The game on level `level` (0 the first), its start message not yet tapped. A `drawn` game
    /// has the render world of a window, on a backend that draws nothing: its drawn components
    /// register and leave as they would, bones are posed and every frame is built.
    explicit ShippedGame(int level, bool drawn = false)
        : engine((RegisterAllTypes(), std::string(THRONGWAY_DEFAULT_DATA_DIR))) {
        engine.AddSystem(std::make_unique<Display>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        if (drawn) {
            engine.AddSystem(std::make_unique<RenderWorld>(std::make_unique<NullRenderBackend>(), nullptr));
            engine.SetFramesDrawn(true);
        }
        // Silent as a headless game is: no list of every sound started grows over the iterations.
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioOutput>(false)));
        engine.AddSystem(std::make_unique<UISystem>());
        SelectLevel(level);
        engine.Store().SetInt(StoreKeys::TUTORIAL_IS_SHOWN, 1);
        LoadErrors errors;
        engine.LoadScene("CoreScene_Demo", errors);
        engine.RunFrame(FRAME);  // the game core starts and loads the level
    }
    ~ShippedGame() { GameEvents::Clear(); }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    void SelectLevel(int level) {
        engine.Store().SetInt(StoreKeys::UNLOCKED_LEVELS, level);
        engine.Store().SetInt(StoreKeys::SELECT_LEVEL, level);
    }
    Level& CurrentLevel() { return *engine.ActiveScene().FindFirst<LevelLoader>()->CurrentLevel(); }
    Crowd& Player() { return *CurrentLevel().PlayerCrowd(); }
    /// Taps the start button's action: the crowd runs from the next frame on.
    void Run() { GameEvents::LevelStartClick(); }
    double TimedFrame() {
        return TimeOnce([this] { engine.RunFrame(FRAME); });
    }

    Engine engine;
};

}  // namespace tw::bench
