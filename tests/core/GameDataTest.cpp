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
#include <functional>
#include <string>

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
        bool warns;
    } cases[] = {
        {"_playerCrowdSpeed", 0.0, [](const GameData& d) { return d.PlayerCrowdSpeed(); }, 0.1f, true},
        {"_playerCrowdSpeed", 1e20, [](const GameData& d) { return d.PlayerCrowdSpeed(); }, 1000.0, true},
        {"_manSpeed", -3.0, [](const GameData& d) { return d.ManSpeed(); }, 0.1f, true},
        {"_manSpeed", 1e30, [](const GameData& d) { return d.ManSpeed(); }, 1000.0, true},
        {"_manRotSpeed", 1e9, [](const GameData& d) { return d.ManRotSpeed(); }, 1000.0, true},
        {"_killReward", -2.0, [](const GameData& d) { return d.KillReward(); }, 0.0, true},
        {"_fightDeathDist", 0.001, [](const GameData& d) { return d.FightDeathDist(); }, 0.01f, true},
        {"_manFightSpeedModifier", 3.0, [](const GameData& d) { return d.ManFightSpeedModifier(); }, 2.0f,
         true},
        {"_manHitMoment", 1.5, [](const GameData& d) { return d.ManHitMoment(); }, 1.0f, true},
        {"_killFxColorRandomizer", -0.5, [](const GameData& d) { return d.KillFxColorRandomizer(); }, 0.0f,
         true},
        {"_showMessageDuration", 9.0, [](const GameData& d) { return d.ShowMessageDuration(); }, 5.0f, true},
        {"_showMessageDuration", 0.05, [](const GameData& d) { return d.ShowMessageDuration(); }, 0.1f, true},
        {"_cameraSpeed", -7.0, [](const GameData& d) { return d.CameraSpeed(); }, 0.0, true},
        {"_fxLifeDuration", -1.0, [](const GameData& d) { return d.FxLifeDuration(); }, 0.0, true},
        // A value on a bound is inside the range, whether the field is a float or a whole number.
        {"_fightDeathDist", 0.01, [](const GameData& d) { return d.FightDeathDist(); }, 0.01f, false},
        {"_metCrowdDist", 0.01, [](const GameData& d) { return d.MetCrowdDist(); }, 0.01f, false},
        {"_playerCrowdSpeed", 0.1, [](const GameData& d) { return d.PlayerCrowdSpeed(); }, 0.1f, false},
        {"_playerCrowdSpeed", 1000.0, [](const GameData& d) { return d.PlayerCrowdSpeed(); }, 1000.0, false},
        {"_manFightSpeedModifier", 0.1, [](const GameData& d) { return d.ManFightSpeedModifier(); }, 0.1f,
         false},
        {"_manFightSpeedModifier", 2.0, [](const GameData& d) { return d.ManFightSpeedModifier(); }, 2.0f,
         false},
        {"_showMessageDuration", 0.1, [](const GameData& d) { return d.ShowMessageDuration(); }, 0.1f, false},
        {"_killReward", 0.0, [](const GameData& d) { return d.KillReward(); }, 0.0, false},
        {"_manHitMoment", 1.0, [](const GameData& d) { return d.ManHitMoment(); }, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        LogCapture capture;
        LoadErrors errors;
        Json json = {{c.field, c.value}};
        auto data = RecordAssetLoader<GameData>::Decode(json, world.engine.Assets(), "inline.json", errors);
        ASSERT_TRUE(data) << errors.Describe();
        EXPECT_EQ(c.read(*data), c.expected);
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(capture.Contains(c.field));
        }
    }
    // The lower bounds are the single-precision values nearest one tenth and one hundredth.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(0.1f), 0x3DCCCCCDu);
}

TEST(GameDataTest, NumbersBeyondAFloatAreErrorsNamingTheField) {
    test::TestWorld world;
    const Json cases[] = {
        {{"_playerCrowdSpeed", 1e39}},
        {{"_fightDeathDist", -1e300}},
        {{"_cameraGameOffset", {0, 1e39, 0}}},
        {{"_positiveColor", {1, 1, 1e300, 1}}},
    };
    for (const Json& json : cases) {
        LoadErrors errors;
        EXPECT_FALSE(RecordAssetLoader<GameData>::Decode(json, world.engine.Assets(), "huge.json", errors))
            << json;
        EXPECT_NE(errors.Describe().find("expected a number within the range of a float"), std::string::npos)
            << errors.Describe();
        EXPECT_NE(errors.Describe().find("/" + json.begin().key()), std::string::npos) << errors.Describe();
    }
}

TEST(GameDataTest, BossValuesAreKeptNonNegativeWithAWarning) {
    test::TestWorld world;
    const struct {
        const char* field;
        double value;
        std::function<double(const BossData&)> read;
        double expected;
    } cases[] = {
        {"_damage", -2147483648.0, [](const BossData& b) { return b.Damage(); }, 0.0},
        {"_hp", -5.0, [](const BossData& b) { return b.Hp(); }, 0.0},
        {"_fightDistance", -1.5, [](const BossData& b) { return b.FightDistance(); }, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        LogCapture capture;
        LoadErrors errors;
        auto boss = RecordAssetLoader<BossData>::Decode(Json{{c.field, c.value}}, world.engine.Assets(),
                                                        "boss.json", errors);
        ASSERT_TRUE(boss) << errors.Describe();
        EXPECT_EQ(c.read(*boss), c.expected);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(capture.Contains(c.field));
    }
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
