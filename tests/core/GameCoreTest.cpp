#include "core/GameCore.h"

#include "core/InputManager.h"

#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/PlayerCrowdMover.h"
#include "fight/FightController.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/assets/LoadErrors.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UIText.h"
#include "presentation/CameraController.h"
#include "presentation/FxSpawner.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

// scenes/Road.json: the game core on road_game_data.json (its level-start sound is pop.wav, its button
// sound click.wav; its second level is the fight level), and a main camera well away from where the game
// puts it.
const Vec3 CAMERA_START{0.0f, 20.0f, -20.0f};

/// Counts the ticks and notes what the game looked like at the first one.
struct TickSpy {
    void Tick(float) {
        if (ticks++ == 0) {
            const LevelLoader* loader = Engine::Current().ActiveScene().FindFirst<LevelLoader>();
            levelAtFirstTick = loader != nullptr && loader->CurrentLevel() != nullptr;
        }
    }
    void FightStarted() { ++fightStarts; }

    int ticks = 0;
    bool levelAtFirstTick = false;
    int fightStarts = 0;
};

class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine.Store().SetInt("SelectLevel", 1);
        LoadErrors errors;
        ASSERT_TRUE(world.engine.LoadScene("Road", errors)) << errors.Describe();
        core = world.ActiveScene().FindFirst<GameCore>();
        ASSERT_NE(core, nullptr);
        GameEvents::OnGameUpdate.Subscribe(&spy, &TickSpy::Tick);
        GameEvents::OnCrowdFightStart.Subscribe(&spy, &TickSpy::FightStarted);
    }

    template <class T>
    T* Find() {
        return world.ActiveScene().FindFirst<T>();
    }
    void Frame() { world.engine.RunFrame(1.0f / 60.0f); }

    test::TestWorld world;
    GameCore* core = nullptr;
    TickSpy spy;
};

TEST_F(GameCoreTest, CreationAddsTheManagersAndTheInterfaceButStartsNothing) {
    SceneObject& object = core->GetSceneObject();
    EXPECT_NE(object.GetBehaviour<InputManager>(), nullptr);
    EXPECT_NE(object.GetBehaviour<CameraController>(), nullptr);
    EXPECT_NE(object.GetBehaviour<LevelLoader>(), nullptr);
    EXPECT_NE(object.GetBehaviour<PlayerCrowdMover>(), nullptr);
    EXPECT_NE(object.GetBehaviour<FightController>(), nullptr);
    EXPECT_NE(object.GetBehaviour<FxSpawner>(), nullptr);
    const UIMessageController* messages = object.GetBehaviourInChildren<UIMessageController>();
    ASSERT_NE(messages, nullptr) << "the interface is cloned under the game core";
    EXPECT_FALSE(core->AllComponentsInitialized());
    EXPECT_EQ(object.GetBehaviour<LevelLoader>()->CurrentLevel(), nullptr);
    EXPECT_EQ(GameEvents::OnLevelLoad.Count(), 0u) << "no manager listens before the first frame";
    EXPECT_EQ(spy.ticks, 0);
}

TEST_F(GameCoreTest, TicksComeOncePerFrameFromTheFirstFrameAfterTheStartUntilTheCoreIsDisabled) {
    Frame();
    EXPECT_TRUE(core->AllComponentsInitialized());
    EXPECT_EQ(spy.ticks, 1) << "the first tick comes in the first frame";
    EXPECT_TRUE(spy.levelAtFirstTick) << "after the game started";
    for (int i = 0; i < 9; ++i) {
        Frame();
    }
    EXPECT_EQ(spy.ticks, 10);

    Level& level = *Find<LevelLoader>()->CurrentLevel();
    core->SetEnabled(false);
    EXPECT_FALSE(core->AllComponentsInitialized());
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(spy.ticks, 10);

    // Every manager took its handlers with it: what is left is the level's, the gem counter's and ours.
    level.DeInitialize();
    EXPECT_EQ(GameEvents::OnLevelRewardCollected.Count(), 1u) << "the gem counter, which lives on";
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 2u + 1u);
}

TEST_F(GameCoreTest, TheFirstLevelLoadReachesEveryManager) {
    Frame();
    const Level* level = Find<LevelLoader>()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetSceneObject().Name(), "Fight Level");
    Crowd& player = *level->PlayerCrowd();

    // Messages: the tutorial rises for the first level.
    const UIMessageController& messages = *Find<UIMessageController>();
    EXPECT_TRUE(messages.IsMessageActive());
    EXPECT_EQ(messages.Message()->ButtonText()->Text(), "OK");

    // Effects: the level-start sound plays.
    int startSounds = 0;
    for (const AudioSource* sound :
         world.ActiveScene().FindRoot("PoolOfSounds")->GetBehavioursInChildren<AudioSource>()) {
        startSounds += sound->IsPlaying() && sound->Clip().Path() == "sounds/pop.wav" ? 1 : 0;
    }
    EXPECT_EQ(startSounds, 1);

    // Mover: it holds the new level's crowd, with the leash on it.
    EXPECT_EQ(Find<PlayerCrowdMover>()->PlayerCrowd(), &player);
    EXPECT_EQ(Find<PlayerCrowdMover>()->LeashPos(), player.WorldPos());

    // Camera: it follows the new crowd.
    const Vec3 camera = Camera::Main()->GetSceneObject().Position();
    EXPECT_LT(camera.y, CAMERA_START.y);
    EXPECT_GT(camera.z, CAMERA_START.z);

    // Fight controller: it knows the level's enemies, so bringing the crowd up to them starts a fight.
    const Crowd& enemy = *level->EnemyCrowds()[0];
    player.Men()[0]->GetSceneObject().SetPosition(enemy.WorldPos() +
                                                  Vec3(0.0f, 0.0f, enemy.ForwardManLocalPos().z));
    Frame();
    EXPECT_EQ(spy.fightStarts, 1);
}

}  // namespace
}  // namespace tw
