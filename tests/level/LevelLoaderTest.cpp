/*
 * Runs the level loader against a store prepared with a given selection and checks which level it
 * clones, what it writes back and what it leaves behind. Initialize hooks the loader up to the
 * global events; after that GameStart, ReplayBtn and CollectLevelReward make it load, and the
 * first level exists only after GameStart. A replaced level must stop listening at once, although
 * its object lives until the destroyed objects are flushed, which is why handler counts are
 * compared on both sides of a flush. The last test uses the full game to check the stock of levels
 * cloned ahead.
 */
#include "level/LevelLoader.h"

#include "crowd/Crowd.h"
#include "crowd/CrowdTestSupport.h"
#include "level/Level.h"
#include "level/StoreKeys.h"
#include "platform/store/PersistentStore.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

// The test game data plays two templates: 0 is the gates level, 1 the fight level.
const std::string TEMPLATE_0 = "Gates Level";
const std::string TEMPLATE_1 = "Fight Level";
// Passed as the default when the selection is read, so getting it back means that the key is
// absent. None of the stored cases uses this number.
constexpr int NEVER_WRITTEN = -999;

/// A game world with a level loader, on a store that holds the given selection (or none).
struct LoaderWorld {
    // Writes the selection before any loader exists, as the loader reads it when a level is
    // loaded. Without a value the key stays absent, which differs from a stored 0.
    explicit LoaderWorld(std::optional<int> selectLevel) {
        if (selectLevel) {
            Store().SetInt("SelectLevel", *selectLevel);
        }
    }

    // The order matters: GameStart is answered only by a loader that has already been initialised.
    void Start() {
        loader = world.ActiveScene().CreateObject("Core").AddBehaviour<LevelLoader>();
        loader->Initialize(data);
        GameEvents::GameStart();
    }

    PersistentStore& Store() { return world.engine.Store(); }
    int Selection() { return Store().GetInt("SelectLevel", NEVER_WRITTEN); }
    Level& Current() const { return *loader->CurrentLevel(); }
    /// The recorder's, the loader's and the current level's handlers: the level, its crowd and each
    /// enemy crowd it set up.
    std::size_t ExpectedHandlers() const {
        // The terms follow the order named above: recorder, loader, level, player crowd. That
        // makes 13, plus one for each enemy crowd that has been initialised.
        std::size_t handlers = 6 + 3 + 3 + 1;
        for (const Crowd* enemy : Current().EnemyCrowds()) {
            handlers += enemy->IsInitialized() ? 1 : 0;
        }
        return handlers;
    }
    std::string CurrentName() const { return Current().GetSceneObject().Name(); }

    // Comes first because the game data is loaded from it and the store is reached through it.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    test::HubRecorder hub;
    LevelLoader* loader = nullptr;
};

TEST(LevelLoaderTest, TheStoredSelectionPicksTheTemplateClampedToTheList) {
    const struct {
        std::optional<int> stored;
        std::string level;
        int index;
    } cases[] = {
        {std::nullopt, TEMPLATE_0, 0}, {0, TEMPLATE_0, 0}, {1, TEMPLATE_1, 1}, {9, TEMPLATE_1, 1},
        {-3, TEMPLATE_0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "never written");
        LoaderWorld run(c.stored);
        run.Start();
        ASSERT_NE(run.loader->CurrentLevel(), nullptr);
        EXPECT_EQ(run.CurrentName(), c.level);
        EXPECT_EQ(run.loader->CurLvlInd(), c.index);
        EXPECT_TRUE(run.Current().GetSceneObject().ActiveSelf());
        EXPECT_TRUE(run.Current().IsInitialized());
        EXPECT_EQ(run.Current().GetSceneObject().Parent(), nullptr) << "cloned at the scene's root";
        EXPECT_EQ(run.hub.levels, std::vector<Level*>{&run.Current()});
        // A clamped index is not written back: a stored 9 plays template 1 and stays 9.
        EXPECT_EQ(run.Selection(), c.stored.value_or(NEVER_WRITTEN)) << "loading writes no selection";
    }
}

TEST(LevelLoaderTest, EveryLevelIsNumberedByTheStoredCurrentLevelPlusOne) {
    LoaderWorld run(std::nullopt);
    run.Store().SetInt("CurrentLevel", 4);
    run.Start();
    EXPECT_EQ(run.Current().LvlNum(), 5);
    // A replay builds a new level without advancing the count, so the number stays 4 + 1 = 5.
    GameEvents::ReplayBtn();
    EXPECT_EQ(run.Current().LvlNum(), 5);
}

TEST(LevelLoaderTest, ACollectedRewardMovesTheSelectionOnThroughTheCycleOfFifteen) {
    const struct {
        std::optional<int> stored;
        int next;
        std::string level;
    } cases[] = {
        {std::nullopt, 1, TEMPLATE_1}, {0, 1, TEMPLATE_1},   {13, 14, TEMPLATE_1}, {14, 0, TEMPLATE_0},
        {15, 16, TEMPLATE_1},          {40, 41, TEMPLATE_1}, {-3, -2, TEMPLATE_0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "never written");
        LoaderWorld run(c.stored);
        run.Start();
        // Watches the first level without keeping it alive, so it can show the destruction after
        // the flush.
        const Ref<Level> played(&run.Current());
        ASSERT_EQ(GameEvents::TotalHandlerCount(), run.ExpectedHandlers());

        GameEvents::CollectLevelReward(35);
        EXPECT_EQ(run.Selection(), c.next);
        EXPECT_EQ(run.CurrentName(), c.level);
        // Names cannot prove a reload, since 13 and 14 both play template 1; the object itself has
        // to be a different one.
        EXPECT_NE(&run.Current(), played.Get());
        EXPECT_EQ(run.hub.levels.size(), 2u);
        EXPECT_EQ(run.hub.levels.back(), &run.Current());
        EXPECT_EQ(GameEvents::TotalHandlerCount(), run.ExpectedHandlers())
            << "the level played stops listening at once, not when it is destroyed at the end of the frame";
        run.world.engine.FlushDestroyed();
        EXPECT_FALSE(played) << "the level played is destroyed";
        EXPECT_EQ(GameEvents::TotalHandlerCount(), run.ExpectedHandlers())
            << "and nothing of it still listens";
    }
}

TEST(LevelLoaderTest, ReplayReloadsTheSameSelectionAndLeavesItStored) {
    LoaderWorld run(1);
    run.Start();
    Level* lost = &run.Current();
    lost->PlayerCrowd()->KillSomeMen(1);  // wiped out: the level stays until the replay
    ASSERT_EQ(lost->PlayerCrowd()->MenCount(), 0);
    // Clears away the dead man before the handlers are counted, so that the number is a steady
    // baseline for the replays.
    run.world.engine.FlushDestroyed();
    const std::size_t handlers = GameEvents::TotalHandlerCount();

    for (int replay = 1; replay <= 3; ++replay) {
        SCOPED_TRACE(replay);
        const Ref<Level> before(&run.Current());
        GameEvents::ReplayBtn();
        EXPECT_NE(&run.Current(), before.Get());
        EXPECT_EQ(run.CurrentName(), TEMPLATE_1);
        EXPECT_EQ(run.Selection(), 1);
        EXPECT_EQ(run.Current().PlayerCrowd()->MenCount(), 1) << "a fresh crowd";
        EXPECT_EQ(GameEvents::TotalHandlerCount(), handlers) << "the level replaced stops listening at once";
        run.world.engine.FlushDestroyed();
        EXPECT_FALSE(before);
        EXPECT_EQ(GameEvents::TotalHandlerCount(), handlers);
    }
    // One load at the start plus three replays.
    EXPECT_EQ(run.hub.levels.size(), 4u);
}

TEST(LevelLoaderTest, TheStoredLevelIndexIsKeptOnlyWhenATemplateHasIt) {
    // An index beyond the list falls back to 0 and is not clamped to the last template as the
    // selection is: 2 gives 0, not 1.
    for (const auto& [stored, index] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{7, 0}}) {
        SCOPED_TRACE(stored);
        LoaderWorld run(std::nullopt);
        run.Store().SetInt("CurrentLvlInd", stored);
        // Done by hand instead of through Start, because the index has to be read between
        // Initialize and GameStart.
        run.loader = run.world.ActiveScene().CreateObject("Core").AddBehaviour<LevelLoader>();
        run.loader->Initialize(run.data);
        EXPECT_EQ(run.loader->CurLvlInd(), index);
        GameEvents::GameStart();
        EXPECT_EQ(run.loader->CurLvlInd(), 0) << "the first load replaces it";
    }
}

TEST(LevelLoaderTest, AfterDeInitializeNothingLoads) {
    LoaderWorld run(std::nullopt);
    run.Start();
    // Shutting the loader down leaves the current level in place, so the three events below can be
    // checked against it.
    run.loader->DeInitialize();
    Level* level = &run.Current();
    GameEvents::ReplayBtn();
    GameEvents::CollectLevelReward(5);
    GameEvents::GameStart();
    EXPECT_EQ(&run.Current(), level);
    EXPECT_EQ(run.Selection(), NEVER_WRITTEN);
}

// The shipped game: the gameplay scene left for the menu, or loaded again on another level.
TEST(LevelLoaderTest, WhatTheLoaderClonedAheadGoesWithItsScene) {
    struct Case {
        const char* next;
        int selection;
        std::set<std::size_t> stocked;  // the levels whose clones the next scene wants
    };
    for (const Case& c : {Case{"Main_Menu", 0, {}}, Case{"CoreScene_Demo", 7, {7, 8}}}) {
        SCOPED_TRACE(c.next);
        test::ShellWorld world;
        world.Load("CoreScene_Demo");
        world.Frames(2);
        TemplateStock& stock = world.engine.Stock();
        // Completes the cloning now instead of waiting for it to be spread over frames, so the
        // idle counts are definite.
        stock.FillAll();
        const GameData& data = *world.Find<LevelLoader>()->Data();
        const std::vector<TemplateRef<Level>>& levels = data.LevelPrefabs();
        ASSERT_EQ(stock.IdleCount(*levels[1].Root()), 1u) << "the next level is cloned ahead";
        std::size_t enemyMen = 0;
        for (const TemplateRef<Man>& man : data.EnemyCharacterPrefabs()) {
            enemyMen += stock.IdleCount(*man.Root());
        }
        ASSERT_GT(enemyMen, 0u) << "with its enemy men";

        // Stored before the scene is loaded, because the new loader takes its selection from
        // there.
        world.engine.Store().SetInt(StoreKeys::SELECT_LEVEL, c.selection);
        world.Load(c.next);
        world.Frames(2);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // A set holds a key at most once, so this is 0 or 1. For selection 7 the next scene
            // wants one clone each of levels 7 and 8.
            const std::size_t wanted = c.stocked.count(i);
            EXPECT_EQ(stock.WantedCount(*levels[i].Root()), wanted) << "level " << i;
            // An upper bound only, since a wanted clone may not have been made yet or may already
            // be in use.
            EXPECT_LE(stock.IdleCount(*levels[i].Root()), wanted) << "level " << i;
        }
        // Checked for the menu alone, as a gameplay scene may want enemy men for its own levels.
        if (c.stocked.empty()) {
            for (const TemplateRef<Man>& man : data.EnemyCharacterPrefabs()) {
                EXPECT_EQ(stock.WantedCount(*man.Root()), 0u);
                EXPECT_EQ(stock.IdleCount(*man.Root()), 0u);
            }
        }
    }
}

}  // namespace
}  // namespace tw
