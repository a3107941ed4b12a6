#pragma once
// What the crowd and road tests share: Game Data variants, ready-made crowds, a recorder of the hub's
// events and the men's slots.

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "crowd/ValuesCounter.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/assets/Codecs.h"
#include "platform/services/AdService.h"
#include "presentation/PresentationTestSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

/// Slot i of the hexagonal formation.
inline const Vec3& Slot(std::size_t i) {
    return ValuesCounter::HexagonPositions()[i];
}

/// A float `anchor` for which `anchor + offset` rounds to exactly `target`, found next to `target - offset`.
inline float AnchorFor(float target, float offset) {
    float anchor = target - offset;
    for (int i = 0; i < 16 && anchor + offset != target; ++i) {
        anchor = std::nextafter(anchor, anchor + offset < target ? 1e30f : -1e30f);
    }
    EXPECT_EQ(anchor + offset, target) << "no float anchor puts " << offset << " exactly on " << target;
    return anchor;
}

/// The test game_data.json with some fields replaced, e.g. R"({"_killReward": 3})".
inline AssetRef<GameData> GameDataWith(Engine& engine, const std::string& patch) {
    std::ifstream file(GameDataDir() + "/game_data.json");
    std::stringstream text;
    text << file.rdbuf();
    Json json = Json::parse(text.str());
    json.merge_patch(Json::parse(patch));
    return LoadGameData(engine, json.dump());
}

/// The four clips the level hands the player's men.
inline BaseUnit::ClipArray ManClips(const GameData& data) {
    return {data.ManAnimation_Idle(), data.ManAnimation_Run(), data.ManAnimation_Fight(),
            data.ManAnimation_Win()};
}

/// A crowd of `men` men of the player's template on a new object at `position`, with the count label of the
/// game data. Its men stand where spawning put them: man 0 on the crowd, the others at their spread slots.
inline Crowd& MakeCrowd(TestWorld& world, const GameData& data, const Vec3& position, int men,
                        bool isPlayer = true) {
    SceneObject& object = world.ActiveScene().CreateObject(isPlayer ? "PlayerCrowd" : "EnemyCrowd");
    object.SetPosition(position);
    Crowd& crowd = *object.AddBehaviour<Crowd>();
    if (isPlayer) {
        crowd.SetAsPlayerCrowd();
    }
    crowd.Initialize(data.PlayerManPrefab(), 0.2f, ManClips(data), data.MenCountLabelPrefab(), nullptr);
    if (men == 0) {
        crowd.ClearAllMen();
        world.engine.FlushDestroyed();
    } else if (men > 1) {
        crowd.SpawnMen(men - 1, true);
    }
    return crowd;
}

/// Puts every man on his slot around `anchor` (world space).
/// Every man's slot, in list order.
inline std::vector<Vec3> Targets(const Crowd& crowd) {
    std::vector<Vec3> targets;
    for (const Man* man : crowd.Men()) {
        targets.push_back(man->TargetLocalPos());
    }
    return targets;
}

inline void PlaceOnSlots(Crowd& crowd, const Vec3& anchor) {
    for (Man* man : crowd.Men()) {
        man->GetSceneObject().SetPosition(anchor + man->TargetLocalPos());
    }
}

/// The clip a man's animator plays in its action slot now.
inline const AnimationClip* PlayedClip(const Man& man) {
    const Animator* animator = man.GetSceneObject().GetBehaviour<Animator>();
    const auto* table =
        animator != nullptr
            ? dynamic_cast<const AnimatorOverrideController*>(animator->RuntimeController().get())
            : nullptr;
    return table != nullptr ? table->Get("Action").get() : nullptr;
}

inline int AdRequests(Engine& engine) {
    return dynamic_cast<RecordingAdService&>(engine.Ads()).RequestCount();
}

/// Records the hub events that the road raises, in the order they came.
class HubRecorder {
public:
    HubRecorder() {
        GameEvents::OnGameLoose.Subscribe(this, &HubRecorder::Lost);
        GameEvents::OnManDead.Subscribe(this, &HubRecorder::Dead);
        GameEvents::OnGateCatalysed.Subscribe(this, &HubRecorder::Gate);
        GameEvents::OnFinishAchieved.Subscribe(this, &HubRecorder::Finish);
        GameEvents::OnLevelEnd.Subscribe(this, &HubRecorder::End);
        GameEvents::OnLevelLoad.Subscribe(this, &HubRecorder::Load);
    }
    ~HubRecorder() {
        GameEvents::OnGameLoose.Unsubscribe(this, &HubRecorder::Lost);
        GameEvents::OnManDead.Unsubscribe(this, &HubRecorder::Dead);
        GameEvents::OnGateCatalysed.Unsubscribe(this, &HubRecorder::Gate);
        GameEvents::OnFinishAchieved.Unsubscribe(this, &HubRecorder::Finish);
        GameEvents::OnLevelEnd.Unsubscribe(this, &HubRecorder::End);
        GameEvents::OnLevelLoad.Unsubscribe(this, &HubRecorder::Load);
    }
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    void Clear() {
        events.clear();
        deathPositions.clear();
        bloodColors.clear();
        gateValues.clear();
        rewards.clear();
        levels.clear();
        adsAtGameLost.clear();
    }
    int Count(const std::string& event) const {
        int count = 0;
        for (const std::string& e : events) {
            count += e == event ? 1 : 0;
        }
        return count;
    }

    /// "GameLoose", "ManDead", "Gate", "Finish", "LevelEnd", "LevelLoad", in order.
    std::vector<std::string> events;
    std::vector<Vec3> deathPositions;
    std::vector<Rgba> bloodColors;
    std::vector<int> gateValues;
    std::vector<int> rewards;
    std::vector<Level*> levels;
    /// Adverts requested so far at each game lost, when an engine is given to read them from.
    Engine* engine = nullptr;
    std::vector<int> adsAtGameLost;

private:
    void Lost() {
        events.push_back("GameLoose");
        if (engine != nullptr) {
            adsAtGameLost.push_back(AdRequests(*engine));
        }
    }
    void Dead(const Vec3& position, const Rgba& color) {
        events.push_back("ManDead");
        deathPositions.push_back(position);
        bloodColors.push_back(color);
    }
    void Gate(int value) {
        events.push_back("Gate");
        gateValues.push_back(value);
    }
    void Finish() { events.push_back("Finish"); }
    void End(int reward) {
        events.push_back("LevelEnd");
        rewards.push_back(reward);
    }
    void Load(Level& level) {
        events.push_back("LevelLoad");
        levels.push_back(&level);
    }
};

}  // namespace tw::test
