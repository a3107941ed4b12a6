/*
 * Checks that a GemCounter takes its total from the engine's store under GemsAmount, adds each
 * collected reward, and has updated both label and store when the event call returns. GameEvents
 * is static while the table tests build an engine per case, so each case switches its counter off
 * before its engine goes. TearDown does the same for the fixture's counter and checks that no
 * handler is left.
 */
#include "presentation/GemCounter.h"

#include "PresentationTestSupport.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tw {
namespace {

constexpr int MAX_GEMS = std::numeric_limits<int>::max();

class GemCounterTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterPresentationTypes(); }

    void TearDown() override {
        counterObject.SetActive(false);
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u) << "a disabled counter does not listen";
        GameEvents::Clear();
    }

    /// The counter on an object whose label sits below it, enabled once both are in place.
    GemCounter& Enable(std::optional<int> stored, bool withLabel = true) {
        if (stored) {
            engine.Store().SetInt("GemsAmount", *stored);
        }
        // Off while it is put together, so the counter is first enabled when its label and the
        // stored total are both in place.
        counterObject.SetActive(false);
        if (withLabel) {
            label = engine.ActiveScene().CreateObject("Amount", &counterObject).AddBehaviour<UIText>();
        }
        GemCounter& counter = *counterObject.AddBehaviour<GemCounter>();
        counterObject.SetActive(true);
        return counter;
    }

    // The default of -1 tells a missing entry from a stored 0.
    int Stored() { return engine.Store().GetInt("GemsAmount", -1); }

    Engine engine;
    // Refers to an object in the scene, so it must be declared after the engine.
    SceneObject& counterObject = engine.ActiveScene().CreateObject("Gems");
    UIText* label = nullptr;
};

TEST_F(GemCounterTest, ShowsTheStoredTotalNeverBelowZero) {
    const struct {
        std::optional<int> stored;
        int shown;
    } cases[] = {{std::nullopt, 0}, {-3, 0}, {0, 0}, {12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new engine for each case, so the case without a stored total does not see the one
        // before.
        Engine run;
        SceneObject& object = run.ActiveScene().CreateObject("Gems");
        object.SetActive(false);
        if (c.stored) {
            run.Store().SetInt("GemsAmount", *c.stored);
        }
        UIText& text = *run.ActiveScene().CreateObject("Amount", &object).AddBehaviour<UIText>();
        GemCounter& counter = *object.AddBehaviour<GemCounter>();
        object.SetActive(true);
        EXPECT_EQ(counter.CurrentGemAmount(), c.shown);
        EXPECT_EQ(text.Text(), std::to_string(c.shown));
        object.SetActive(false);
    }
}

TEST_F(GemCounterTest, CollectedRewardIsAddedShownAndStoredAtOnce) {
    const struct {
        const char* situation;
        std::optional<int> stored;
        int reward;
        int total;
    } cases[] = {
        {"first reward of a first run", std::nullopt, 5, 5},
        {"a reward on top", 10, 7, 17},
        {"a negative change", 10, -4, 6},
        {"a negative change larger than the total", 3, -10, 0},
        {"a total that would pass the largest number", MAX_GEMS - 1, 5, MAX_GEMS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        Engine run;
        if (c.stored) {
            run.Store().SetInt("GemsAmount", *c.stored);
        }
        SceneObject& object = run.ActiveScene().CreateObject("Gems");
        // Added before the counter, because this object is already active and the counter must
        // find its label as soon as it is added.
        UIText& text = *object.AddBehaviour<UIText>();  // on the counter's own object this time
        GemCounter& counter = *object.AddBehaviour<GemCounter>();
        GameEvents::CollectLevelReward(c.reward);
        EXPECT_EQ(counter.CurrentGemAmount(), c.total);
        EXPECT_EQ(text.Text(), std::to_string(c.total));
        EXPECT_EQ(run.Store().GetInt("GemsAmount", -1), c.total);
        object.SetActive(false);
    }
}

TEST_F(GemCounterTest, DisabledCounterMissesRewardsAndShowsTheStoredTotalWhenBack) {
    GemCounter& counter = Enable(7);
    counterObject.SetActive(false);
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);

    GameEvents::CollectLevelReward(5);
    EXPECT_EQ(Stored(), 7);

    // Differs from 7 and from 7 + 5, so showing 9 proves the store was read again. The next reward
    // then makes 9 + 5 = 14.
    engine.Store().SetInt("GemsAmount", 9);  // as another screen's counter may have left it
    counterObject.SetActive(true);
    EXPECT_EQ(label->Text(), "9");
    GameEvents::CollectLevelReward(5);
    EXPECT_EQ(counter.CurrentGemAmount(), 14);
    EXPECT_EQ(Stored(), 14);
}

TEST_F(GemCounterTest, CountsWithoutALabel) {
    // With no label to write to, the reward must still be counted and stored: 2 + 3 = 5.
    GemCounter& counter = Enable(2, false);
    GameEvents::CollectLevelReward(3);
    EXPECT_EQ(counter.CurrentGemAmount(), 5);
    EXPECT_EQ(Stored(), 5);
}

}  // namespace
}  // namespace tw
