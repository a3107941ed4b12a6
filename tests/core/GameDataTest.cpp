#include "core/BossData.h"
#include "core/GameData.h"
#include "crowd/Man.h"
#include "level/Level.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/SoundClip.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace tw {
namespace {

TEST(GameDataTest, FreshRecordsHoldTheirDefaults) {
    const GameData data;
    EXPECT_EQ(data.PlayerCrowdSpeed(), 5.0f);
    EXPECT_EQ(data.ManSpeed(), 5.0f);
    EXPECT_EQ(data.ManRotSpeed(), 5.0f);
    EXPECT_EQ(data.CameraSpeed(), 5.0f);
    EXPECT_EQ(data.KillReward(), 1);
    EXPECT_EQ(data.CameraGameOffset(), Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(data.CameraFightOffset(), Vec3(0.0f, 0.0f, -1.0f));
    for (float half : {data.FightDeathDist(), data.MetCrowdDist(), data.ManFightSpeedModifier(),
                       data.KillFxColorRandomizer(), data.ShowMessageDuration()}) {
        EXPECT_EQ(half, 0.5f);
    }
    EXPECT_EQ(data.EnemyPowerByIndex, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(data.ManHitMoment(), 0.0f);
    EXPECT_EQ(data.FxLifeDuration(), 0.0f);
    EXPECT_EQ(data.PositiveColor(), Rgba{});
    EXPECT_EQ(data.NegativeColor(), Rgba{});
    EXPECT_FALSE(data.PlayerManPrefab());
    EXPECT_FALSE(data.UIPrefab());
    EXPECT_FALSE(data.ManAnimation_Fight());
    EXPECT_TRUE(data.LevelPrefabs().empty());
    EXPECT_TRUE(data.BloodColors().empty());

    const BossData boss;
    EXPECT_EQ(boss.Hp(), 0);
    EXPECT_EQ(boss.Damage(), 0);
    EXPECT_EQ(boss.FightDistance(), 0.0f);
    EXPECT_EQ(boss.FightAnimHitMoment(), 0.0f);
    EXPECT_FALSE(boss.BossAnimation_Death());
}

TEST(GameDataTest, LoadsEveryReferenceAndReadsTheOldSoundKey) {
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->PlayerManPrefab().Root(), data->CharacterPrefabs()[0].Root()) << "one template, shared";
    EXPECT_NE(data->PlayerManPrefab().Get(), nullptr);
    EXPECT_EQ(data->LevelPrefabs().size(), 2u);
    EXPECT_NE(data->LevelPrefabs()[0].Get(), nullptr);
    EXPECT_EQ(data->ManAnimation_Fight()->Length(), 0.5f);
    ASSERT_TRUE(data->LevelStartSFX()) << "stored under _manStepSFX";
    EXPECT_EQ(data->LevelStartSFX().Path(), "sounds/click.wav");
    EXPECT_NEAR(data->LevelStartSFX()->Length(), 0.1f, 1e-6f);
    EXPECT_EQ(data->FightDeathDist(), 0.25f);
    EXPECT_EQ(data->BloodColors()[1], (Rgba{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(GameDataTest, ValuesOutsideTheirRangeAreClampedWithAWarningNamingTheField) {
    test::TestWorld world;
    const struct {
        const char* field;
        double value;
        std::function<double(const GameData&)> read;
        double expected;
    } cases[] = {
        {"_playerCrowdSpeed", 0.0, [](const GameData& d) { return d.PlayerCrowdSpeed(); }, 0.1f},
        {"_manSpeed", -3.0, [](const GameData& d) { return d.ManSpeed(); }, 0.1f},
        {"_killReward", -2.0, [](const GameData& d) { return d.KillReward(); }, 0.0},
        {"_fightDeathDist", 0.001, [](const GameData& d) { return d.FightDeathDist(); }, 0.01f},
        {"_manFightSpeedModifier", 3.0, [](const GameData& d) { return d.ManFightSpeedModifier(); }, 2.0f},
        {"_manHitMoment", 1.5, [](const GameData& d) { return d.ManHitMoment(); }, 1.0f},
        {"_killFxColorRandomizer", -0.5, [](const GameData& d) { return d.KillFxColorRandomizer(); }, 0.0f},
        {"_showMessageDuration", 9.0, [](const GameData& d) { return d.ShowMessageDuration(); }, 5.0f},
        {"_showMessageDuration", 0.05, [](const GameData& d) { return d.ShowMessageDuration(); }, 0.1f},
        {"_cameraSpeed", -7.0, [](const GameData& d) { return d.CameraSpeed(); }, -7.0},  // no range
    };
    for (const auto& c : cases) {
        LogCapture capture;
        LoadErrors errors;
        Json json = {{c.field, c.value}};
        auto data = RecordAssetLoader<GameData>::Decode(json, world.engine.Assets(), "inline.json", errors);
        ASSERT_TRUE(data) << c.field << ": " << errors.Describe();
        EXPECT_EQ(c.read(*data), c.expected) << c.field;
        const bool clamped = c.read(*data) != c.value;
        EXPECT_EQ(capture.Count(LogLevel::Warning), clamped ? 1u : 0u) << c.field;
        if (clamped) {
            EXPECT_TRUE(capture.Contains(c.field)) << c.field;
        }
    }
    // The lower bounds are the single-precision values nearest one tenth and one hundredth.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(0.1f), 0x3DCCCCCDu);
}

TEST(GameDataTest, ABadGameDataFileFailsWithTheFieldItNames) {
    test::TestWorld world;
    LoadErrors errors;
    Json json = {{"_playerManPrefab", "templates/label.json"}, {"_killReward", "lots"}, {"_noSuchField", 1}};
    EXPECT_FALSE(RecordAssetLoader<GameData>::Decode(json, world.engine.Assets(), "bad.json", errors));
    ASSERT_EQ(errors.Size(), 3u) << errors.Describe();
    EXPECT_NE(errors.Describe().find("/_noSuchField"), std::string::npos);
    EXPECT_NE(errors.Describe().find("/_killReward: expected a whole number"), std::string::npos);
    EXPECT_NE(errors.Describe().find("/_playerManPrefab: expected a template whose root carries a Man; "
                                     "\"templates/label.json\" has none"),
              std::string::npos);

    // The same field under its name and its earlier key would let key order pick the sound.
    LoadErrors twice;
    Json both = {{"_levelStartSFX", "sounds/pop.wav"}, {"_manStepSFX", "sounds/click.wav"}};
    EXPECT_FALSE(RecordAssetLoader<GameData>::Decode(both, world.engine.Assets(), "both.json", twice));
    EXPECT_NE(twice.Describe().find("expected one key for _levelStartSFX, not two"), std::string::npos)
        << twice.Describe();
}

}  // namespace
}  // namespace tw
