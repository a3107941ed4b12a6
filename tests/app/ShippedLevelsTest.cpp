/*
 * Lets the bot play the shipped levels in one session and checks order, victories and the stored
 * progress. The expected gems and boss count are first summed from the level templates, then the
 * engine runs frame by frame while the test watches the stored level selection. A change of that
 * selection is what marks a level as won.
 */
#include "app/GameSession.h"
#include "core/GameData.h"
#include "crowd/Crowd.h"
#include "fight/Boss.h"
#include "level/Level.h"
#include "level/StoreKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>

namespace tw {
namespace {

/// The reward of a level template: its enemy crowds' start counts times the kill reward.
int RewardOf(const TemplateRef<Level>& level, const GameData& data) {
    int reward = 0;
    for (const Crowd* crowd : level.Root()->GetBehavioursInChildren<Crowd>()) {
        // The player's own men earn nothing; two enemy crowds of 10 and 15 men at a kill reward of
        // 2 give 50.
        if (!crowd->IsPlayerCrowd()) {
            reward += crowd->MenStartCount() * data.KillReward();
        }
    }
    return reward;
}

TEST(ShippedLevelsTest, TheBotPlaysAllFifteenLevelsInOrderAndWinsEach) {
    const auto store = std::filesystem::temp_directory_path() / ("throngway-shipped-levels-" + std::to_string(::getpid()) + ".db");
    // Progress left in a file of the same name would start the run at another level, while
    // lastSelection assumes 0.
    std::filesystem::remove(store);
    Options options;
    options.headless = true;
    options.scene = "CoreScene_Demo";
    options.prefs = store.string();
    options.autoplay = true;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.dt = 1.0f / 30.0f;
    options.seconds = 60.0 * 60.0;  // a generous hour of game time; the run stops at the wrap

    LogCapture capture;
    GameSession session(options);
    ASSERT_EQ(session.Error(), "");
    Engine& engine = session.GetEngine();
    LoadErrors errors;
    auto data = engine.Assets().Load<GameData>("game_data.json", errors);
    ASSERT_TRUE(data) << errors.Describe();
    ASSERT_EQ(data->LevelPrefabs().size(), 15u);
    int expectedGems = 0;
    int bosses = 0;
    for (const TemplateRef<Level>& level : data->LevelPrefabs()) {
        expectedGems += RewardOf(level, *data);
        // Adds at most one per level, however many bosses its template holds.
        bosses += level.Root()->GetBehaviourInChildren<Boss>() != nullptr ? 1 : 0;
    }

    PersistentStore& progress = engine.Store();
    int rewardsCollected = 0;
    int lastSelection = 0;
    while (engine.GetClock().GameTime() < *options.seconds && rewardsCollected < 15) {
        engine.RunFrame(options.dt);
        const int selection = progress.GetInt(StoreKeys::SELECT_LEVEL);
        if (selection != lastSelection) {
            // The selection wraps: after the last level it goes from 14 to (14 + 1) % 15 = 0,
            // which still differs from lastSelection and so counts as the fifteenth win.
            EXPECT_EQ(selection, (lastSelection + 1) % 15) << "levels are played in order";
            lastSelection = selection;
            ++rewardsCollected;
        }
        // Checked after each frame, so a loss ends the test at once and the message names the
        // level being played.
        ASSERT_EQ(capture.Count("OOPS!"), 0u) << "the bot lost level " << selection + 1;
    }
    EXPECT_EQ(rewardsCollected, 15);
    EXPECT_EQ(progress.GetInt(StoreKeys::SELECT_LEVEL), 0);
    EXPECT_EQ(progress.GetInt(StoreKeys::UNLOCKED_LEVELS), 15);
    EXPECT_EQ(progress.GetInt(StoreKeys::GEMS_AMOUNT), expectedGems);
    EXPECT_EQ(capture.Count("[BossFight] Boss defeated!"), static_cast<std::size_t>(bosses));
    EXPECT_GE(bosses, 3);
    std::filesystem::remove(store);
}

}  // namespace
}  // namespace tw
