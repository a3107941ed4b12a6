/*
 * Raises static GameEvents against an FxSpawner in a real Engine and reads the outcome back from
 * the scene: sound players under the root PoolOfSounds, splashes under the root FxParent. The
 * fixture writes the templates and silent clips to a scratch folder, and a test has to call
 * Initialize before the spawner reacts to events. Tests move time themselves with engine.RunFrame,
 * so a return to a pool is checked on a counted frame. The event handlers are static state shared
 * by all tests, so they are cleared after each one.
 */
#include "presentation/FxSpawner.h"

#include "PresentationTestSupport.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/ValuesCounter.h"
#include "level/Level.h"
#include "platform/assets/TemplateStock.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tw {
namespace {

// Frames of an exact binary length, so waits end on a known frame.
constexpr float FRAME = 0.125f;
// Four frames, and twice the 0.25 s of a clip, so the sound of a death ends before its splash
// goes.
constexpr float FX_LIFE = 0.5f;
const Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};

// Every clip has a file and a length of its own, so a sound player tells which clip it was given.
const char* const GAME_DATA = R"({
    "_killEffectPrefab": "templates/kill_fx.json",
    "_soundEffectPrefab": "templates/sound_player.json",
    "_levelStartSFX": "sounds/level_start.wav",
    "_finishSFX": "sounds/finish.wav",
    "_manDeathSFX": "sounds/death.wav",
    "_fightStartSFX": "sounds/fight.wav",
    "_gatesSFX": "sounds/gates.wav",
    "_buttonSFX": "sounds/button.wav"
})";

class FxSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates below name their components by type strings, so registration comes ahead
        // of any load.
        test::RegisterPresentationTypes();
        // A splash of three nested bursts, to see the colour factors compound.
        folder.Write("templates/kill_fx.json", R"({
            "name": "KillFx", "components": [{"type": "ParticleEffect"}],
            "children": [{"name": "Drops", "components": [{"type": "ParticleEffect"}],
                          "children": [{"name": "Mist", "components": [{"type": "ParticleEffect"}]}]}]})");
        // With _playOnAwake off, a player taken from the pool makes no sound by itself: what
        // PlayingClips lists was started by the spawner.
        folder.Write(
            "templates/sound_player.json",
            R"({"name": "SoundPlayer", "components": [{"type": "AudioSource", "_playOnAwake": false}]})");
        // These names match the six SFX paths in GAME_DATA, so a clip added there needs its file
        // here. 250 ms is exactly two frames.
        for (const char* clip : {"level_start", "finish", "death", "fight", "gates", "button"}) {
            folder.WriteSilence(std::string("sounds/") + clip + ".wav", 250);
        }
        // The spawner is left uninitialised so that each test can choose its game data and colour
        // spread. The scene owns it; the fixture only borrows the pointer.
        spawner = engine.ActiveScene().CreateObject("GameCore").AddBehaviour<FxSpawner>();
    }

    // Handlers left by this test's spawner would otherwise still be called in the next test, after
    // its engine is gone.
    void TearDown() override { GameEvents::Clear(); }

    void Initialize(const std::string& gameData = GAME_DATA, float colorRandomizer = 0.5f) {
        spawner->Initialize(test::LoadGameData(engine, gameData), FX_LIFE, colorRandomizer);
    }

    SceneObject* Root(const char* name) { return engine.ActiveScene().FindRoot(name); }

    /// The paths of the clips that the sound players now play, in pool order.
    std::vector<std::string> PlayingClips() {
        std::vector<std::string> clips;
        // Without the root the list is simply empty, so callers need not check for it.
        if (SceneObject* sounds = Root("PoolOfSounds")) {
            for (AudioSource* player : sounds->GetBehavioursInChildren<AudioSource>()) {
                if (player->IsPlaying()) {
                    clips.push_back(player->Clip().Path());
                }
            }
        }
        return clips;
    }

    /// The splashes now shown.
    std::vector<ParticleEffect*> ActiveSplashes() {
        std::vector<ParticleEffect*> splashes;
        SceneObject* parent = Root("FxParent");
        // Only direct children count, so a splash of three nested bursts is listed once, by its
        // outermost burst. The null check makes the result empty when FxParent is absent, as after
        // DeInitialize.
        for (std::size_t i = 0; parent != nullptr && i < parent->ChildCount(); ++i) {
            if (parent->Child(i)->ActiveSelf()) {
                splashes.push_back(parent->Child(i)->GetBehaviour<ParticleEffect>());
            }
        }
        return splashes;
    }

    void RunSeconds(float seconds) {
        // Runs whole frames and rounds up: 0.5 s takes four frames, while 0.3 s would take three
        // and last 0.375 s.
        for (float t = 0.0f; t < seconds; t += FRAME) {
            engine.RunFrame(FRAME);
        }
    }

    // Declared before the engine, whose constructor takes its path. Members are destroyed in
    // reverse, so the folder also outlives the engine.
    test::ScratchDataFolder folder;
    Engine engine{folder.Path()};
    FxSpawner* spawner = nullptr;
};

TEST_F(FxSpawnerTest, EachKeyMomentPlaysItsClipOnceAndTheOthersAreSilent) {
    Initialize();
    SceneObject& levelObject = engine.ActiveScene().CreateObject("Level");
    Level& level = *levelObject.AddBehaviour<Level>();
    // An empty clip list marks an event that must stay silent. Both fight starts share one clip,
    // and so do both buttons.
    const struct {
        const char* moment;
        std::function<void()> raise;
        std::vector<std::string> clips;
    } cases[] = {
        {"level load", [&] { GameEvents::LevelLoad(level); }, {"sounds/level_start.wav"}},
        {"start button", [] { GameEvents::LevelStartClick(); }, {"sounds/button.wav"}},
        {"replay button", [] { GameEvents::ReplayBtn(); }, {"sounds/button.wav"}},
        {"gate", [] { GameEvents::GateCatalyse(-3); }, {"sounds/gates.wav"}},
        {"crowd fight start", [] { GameEvents::CrowdFightStart(); }, {"sounds/fight.wav"}},
        {"boss fight start", [] { GameEvents::BossFightStart(); }, {"sounds/fight.wav"}},
        {"finish", [] { GameEvents::FinishAchieved(); }, {"sounds/finish.wav"}},
        {"man dead", [] { GameEvents::ManDead(Vec3(0.0f), RED); }, {"sounds/death.wav"}},
        {"level end", [] { GameEvents::LevelEnd(10); }, {}},
        {"reward collected", [] { GameEvents::CollectLevelReward(10); }, {}},
        {"game lost", [] { GameEvents::GameLoose(); }, {}},
        {"crowd fight end", [] { GameEvents::FightEnd(); }, {}},
        {"boss fight end", [] { GameEvents::BossFightEnd(true); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        c.raise();
        // No frame has run since the event, so the clip must start within the event call itself.
        EXPECT_EQ(PlayingClips(), c.clips);
        RunSeconds(0.5f);  // every clip lasts 0.25 s: its player is back in the pool
        EXPECT_TRUE(PlayingClips().empty());
    }
}

TEST_F(FxSpawnerTest, OverlappingSoundsTakeAPlayerEachAndPlayersReturnAfterTheirClip) {
    Initialize();
    // No frame runs between the three events, so no player can come back in time to be used twice.
    for (int i = 0; i < 3; ++i) {
        GameEvents::GateCatalyse(1);
    }
    EXPECT_EQ(PlayingClips().size(), 3u);
    EXPECT_EQ(Root("PoolOfSounds")->ChildCount(), 3u);

    engine.RunFrame(FRAME);
    EXPECT_EQ(PlayingClips().size(), 3u) << "the clip lasts 0.25 s";
    engine.RunFrame(FRAME);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Root("PoolOfSounds")->Child(i)->ActiveSelf()) << "back in the pool, inactive";
    }

    GameEvents::GateCatalyse(1);
    GameEvents::GateCatalyse(1);
    EXPECT_EQ(Root("PoolOfSounds")->ChildCount(), 3u) << "warm pools clone nothing";
}

TEST_F(FxSpawnerTest, SplashLiesOnTheRoadWhereTheManDiedForItsLifetime) {
    Initialize();
    GameEvents::ManDead(Vec3(2.0f, 3.0f, 7.5f), RED);

    ASSERT_EQ(ActiveSplashes().size(), 1u);
    const SceneObject& splash = ActiveSplashes()[0]->GetSceneObject();
    EXPECT_EQ(splash.Parent(), Root("FxParent"));
    EXPECT_FLOAT_EQ(splash.Position().x, 2.0f);
    EXPECT_FLOAT_EQ(splash.Position().y, 0.01f) << "at road height, whatever the man's";
    EXPECT_FLOAT_EQ(splash.Position().z, 7.5f);

    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    EXPECT_EQ(ActiveSplashes().size(), 1u) << "0.375 s of a 0.5 s life";
    // The fourth frame brings the age to exactly FX_LIFE: reaching the lifetime is enough, it need
    // not be passed.
    engine.RunFrame(FRAME);
    EXPECT_TRUE(ActiveSplashes().empty());
}

TEST_F(FxSpawnerTest, SplashesAreReusedInTheOrderTheyCameBack) {
    // A spread of 0 makes every colour factor 1, so the burst colours can be compared with the
    // blood colour itself.
    Initialize(GAME_DATA, 0.0f);
    GameEvents::ManDead(Vec3(0.0f), RED);
    // The gap fixes the order of return: the first splash is due back at 0.5 s, the second at 0.75
    // s.
    engine.RunFrame(0.25f);
    GameEvents::ManDead(Vec3(0.0f), RED);
    ASSERT_EQ(ActiveSplashes().size(), 2u);
    ParticleEffect* first = ActiveSplashes()[0];
    ParticleEffect* second = ActiveSplashes()[1];
    EXPECT_NE(first, second) << "one in use: a second one is cloned";

    RunSeconds(1.0f);
    ASSERT_TRUE(ActiveSplashes().empty());

    const Rgba blue{0.0f, 0.0f, 1.0f, 1.0f};
    GameEvents::ManDead(Vec3(1.0f, 0.0f, 0.0f), blue);
    EXPECT_EQ(ActiveSplashes(), std::vector<ParticleEffect*>{first}) << "the one back first goes first";
    for (ParticleEffect* burst : first->GetSceneObject().GetBehavioursInChildren<ParticleEffect>()) {
        EXPECT_EQ(burst->StartColor(), blue) << "a reused splash takes the new blood colour";
    }
    EXPECT_FLOAT_EQ(first->GetSceneObject().Position().x, 1.0f) << "and the new place";
    // The first splash is in use again, so this death has to take the second one.
    GameEvents::ManDead(Vec3(2.0f, 0.0f, 0.0f), RED);
    EXPECT_EQ(Root("FxParent")->ChildCount(), 2u) << "no clone while one waits in the pool";
    EXPECT_TRUE(second->GetSceneObject().ActiveSelf());
}

TEST_F(FxSpawnerTest, ColourFactorsCompoundDownTheSplashHierarchy) {
    Initialize(GAME_DATA, 0.5f);
    // The factors the spawner will draw, one per burst in hierarchy order.
    Random::Seed(42);
    // Separate statements fix the order of the draws; within one expression or argument list C++
    // could evaluate them in another order.
    const float f1 = Random::Range(0.5f, 1.5f);
    const float f2 = Random::Range(0.5f, 1.5f);
    const float f3 = Random::Range(0.5f, 1.5f);
    // Rewinds the generator, so the spawner draws the same three numbers. Any other draw between
    // here and the splash would shift them.
    Random::Seed(42);

    const Rgba blood{0.5f, 0.25f, 0.125f, 0.75f};
    GameEvents::ManDead(Vec3(0.0f), blood);

    ASSERT_EQ(ActiveSplashes().size(), 1u);
    const std::vector<ParticleEffect*> bursts =
        ActiveSplashes()[0]->GetSceneObject().GetBehavioursInChildren<ParticleEffect>();
    ASSERT_EQ(bursts.size(), 3u);
    // Carried over from burst to burst: the first gets blood * f1, the second blood * f1 * f2, the
    // third all three factors. With red 0.5 and factors of, say, 1.2, 0.5 and 1.5, the reds are
    // 0.6, 0.3 and 0.45.
    Rgba expected = blood;
    for (int k = 0; k < 3; ++k) {
        const float factor = (k == 0 ? f1 : k == 1 ? f2 : f3);
        expected.r *= factor;
        expected.g *= factor;
        expected.b *= factor;
        SCOPED_TRACE(k);
        EXPECT_EQ(bursts[static_cast<std::size_t>(k)]->StartColor(), expected) << "alpha kept, no clamping";
    }
}

TEST_F(FxSpawnerTest, ColourSpreadKeepsHueAndAlpha) {
    const struct {
        float randomizer;
        float minRed;
        float maxRed;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.randomizer);
        // A spawner initialises once in its life, so each spread needs a new one. The fixture's
        // own spawner stays uninitialised here and does not answer the events.
        FxSpawner* fresh = engine.ActiveScene().CreateObject("Spawner").AddBehaviour<FxSpawner>();
        fresh->Initialize(test::LoadGameData(engine, GAME_DATA), FX_LIFE, c.randomizer);
        // Both start values lie outside the tested ranges on the far side, so the first colour
        // replaces them.
        float lowest = 2.0f;
        float highest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            GameEvents::ManDead(Vec3(0.0f), RED);
            // No frame runs inside this loop, so all splashes stay in use and the newest is the
            // last child. RED has a red of 1, which makes the red read here equal to the outermost
            // burst's factor.
            const Rgba color = ActiveSplashes().back()->StartColor();
            EXPECT_GE(color.r, c.minRed);
            EXPECT_LE(color.r, c.maxRed);
            EXPECT_EQ(color.g, 0.0f);
            EXPECT_EQ(color.b, 0.0f);
            EXPECT_EQ(color.a, 1.0f);
            lowest = std::min(lowest, color.r);
            highest = std::max(highest, color.r);
        }
        // If the draws are even over a width of 1, the chance that none of 200 falls within 0.05
        // of one end is 0.95^200, about 1 in 28,000.
        EXPECT_LT(lowest, c.minRed + 0.05f) << "the spread is used";
        EXPECT_GT(highest, c.maxRed - 0.05f);
        // Takes this spawner's handlers and its FxParent away; otherwise the next case would have
        // two spawners answering each death and two roots of the same name.
        fresh->DeInitialize();
        RunSeconds(1.0f);
    }
}

TEST_F(FxSpawnerTest, UnsetClipIsSkippedSilently) {
    Initialize(R"({"_killEffectPrefab": "templates/kill_fx.json",
                   "_soundEffectPrefab": "templates/sound_player.json"})");
    // Created after Initialize, so it holds only what the two events log.
    LogCapture log;
    GameEvents::GateCatalyse(2);
    GameEvents::ManDead(Vec3(0.0f), RED);

    EXPECT_EQ(Root("PoolOfSounds")->ChildCount(), 0u) << "no player is even taken";
    EXPECT_EQ(ActiveSplashes().size(), 1u) << "the splash does not need the sound";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FxSpawnerTest, InitializesOnceInItsLife) {
    Initialize();
    const std::size_t handlers = GameEvents::TotalHandlerCount();
    // One for each moment that has a clip: level load, the two buttons, the gate, the two fight
    // starts, the finish and a death.
    EXPECT_EQ(handlers, 8u);
    const std::size_t roots = engine.ActiveScene().RootCount();

    Initialize();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), handlers);
    EXPECT_EQ(engine.ActiveScene().RootCount(), roots) << "no second FxParent or PoolOfSounds";
    GameEvents::ManDead(Vec3(0.0f), RED);
    EXPECT_EQ(ActiveSplashes().size(), 1u);
    EXPECT_EQ(PlayingClips().size(), 1u);

    spawner->DeInitialize();
    Initialize();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u) << "not even after DeInitialize";
}

TEST_F(FxSpawnerTest, SplashesAndSoundPlayersForBothFullCrowdsOfAFightAreClonedAhead) {
    Initialize();
    const AssetRef<GameData> gameData = test::LoadGameData(engine, GAME_DATA);
    const GameData& data = *gameData;
    TemplateStock& stock = engine.Stock();
    // The worst fight kills every man of two full crowds. With a capacity of 100, say, that is 200
    // splashes and 200 sound players.
    const auto mostDeaths = static_cast<std::size_t>(2 * ValuesCounter::CROWD_CAPACITY);
    for (const SceneObject* prototype : {data.KillEffectPrefab().Root(), data.SoundEffectPrefab().Root()}) {
        ASSERT_NE(prototype, nullptr);
        // Read before FillAll, so this checks the number Initialize asked for, not the clones
        // already made.
        EXPECT_EQ(stock.WantedCount(*prototype), mostDeaths);
    }
    stock.FillAll();
    GameEvents::ManDead(Vec3(0.0f), RED);
    // The death took one splash and one player from the idle clones, hence one fewer of each.
    EXPECT_EQ(stock.IdleCount(*data.KillEffectPrefab().Root()), mostDeaths - 1)
        << "the splash was made ahead";
    EXPECT_EQ(stock.IdleCount(*data.SoundEffectPrefab().Root()), mostDeaths - 1);
    ASSERT_EQ(ActiveSplashes().size(), 1u);
    EXPECT_EQ(PlayingClips(), std::vector<std::string>{"sounds/death.wav"});

    spawner->DeInitialize();
    EXPECT_EQ(stock.TotalIdle(), 0u) << "a spawner put away keeps nothing made ahead";
}

TEST_F(FxSpawnerTest, DeInitializeUnsubscribesAndTakesTheSplashesAway) {
    Initialize();
    GameEvents::ManDead(Vec3(0.0f), RED);
    // Called while the splash is shown and its hide routine still has the full 0.5 s to wait.
    spawner->DeInitialize();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);

    RunSeconds(1.0f);  // the splash's hide routine finds it gone
    EXPECT_EQ(Root("FxParent"), nullptr);
    ASSERT_NE(Root("PoolOfSounds"), nullptr) << "the sound players stay";
    EXPECT_EQ(Root("PoolOfSounds")->ChildCount(), 1u);
    GameEvents::ManDead(Vec3(0.0f), RED);
    EXPECT_TRUE(PlayingClips().empty());
}

}  // namespace
}  // namespace tw
