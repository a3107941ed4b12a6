/*
 * Drives the crowd's count label through single physics steps and checks the number, the text and
 * the visibility after them. The fixture clones the label from its template, initialises it with a
 * colour and keeps pointers to its sprite and text. Its helpers build on each other: Step runs one
 * frame, Count sets a value and samples it after each step, and Show lets a count run out so that
 * a test starts from a label at rest. Tests that need an uninitialised label or one lacking parts
 * build their own world instead.
 */
#include "crowd/MenCountLabel.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Has to match the engine's physics step, since the expected sequences are indexed by steps; Step
// asserts that one frame makes exactly one.
constexpr float FIXED_STEP = 0.02f;
const Rgba BLOOD{1.0f, 0.0f, 0.0f, 1.0f};

class MenCountLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        label = Instantiate(world.Template<MenCountLabel>("templates/label.json"));
        // A fatal assertion here keeps the lines below from dereferencing a null label.
        ASSERT_NE(label, nullptr);
        sprite = label->GetSceneObject().GetBehaviourInChildren<SpriteRenderer>();
        text = label->GetSceneObject().GetBehaviourInChildren<TextLabel3D>();
        label->Initialize(BLOOD);
    }

    /// One frame of exactly one physics step.
    void Step() {
        const auto before = world.engine.GetClock().FixedStepCount();
        world.engine.RunFrame(FIXED_STEP);
        ASSERT_EQ(world.engine.GetClock().FixedStepCount(), before + 1);
    }

    /// The number shown right after the call, then after each of `steps` physics steps.
    std::vector<int> Count(int value, int steps, bool hasVisibleMen = true) {
        std::vector<int> shown;
        // The first sample is taken before any step, so the result holds steps + 1 numbers.
        // Counting from 0 to 100 it is already 4, because the call itself makes the first move.
        label->SetLabelValue(value, hasVisibleMen);
        shown.push_back(label->CurrentValue());
        for (int i = 0; i < steps; ++i) {
            Step();
            shown.push_back(label->CurrentValue());
            EXPECT_EQ(text->Text(), std::to_string(label->CurrentValue()));
        }
        return shown;
    }

    void Show(int value) {
        // Thirty steps outlast a count of twenty-five, so nothing is still running when the caller
        // goes on. The men are passed as visible, which also brings back a label that an earlier
        // zero had hidden.
        Count(value, 30);
        ASSERT_EQ(label->CurrentValue(), value);
    }

    test::TestWorld world;
    MenCountLabel* label = nullptr;
    SpriteRenderer* sprite = nullptr;
    TextLabel3D* text = nullptr;
};

// Uses no fixture, because SetUp has already initialised its label by the time a test body runs.
TEST(MenCountLabelLifecycle, IsHiddenUntilItsCrowdInitialisesIt) {
    test::TestWorld world;
    MenCountLabel& label = *Instantiate(world.Template<MenCountLabel>("templates/label.json"));
    SpriteRenderer& sprite = *label.GetSceneObject().GetBehaviourInChildren<SpriteRenderer>();
    TextLabel3D& text = *label.GetSceneObject().GetBehaviourInChildren<TextLabel3D>();
    EXPECT_FALSE(sprite.Enabled());
    EXPECT_FALSE(text.Enabled());
    label.Initialize({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(sprite.Enabled());
    EXPECT_TRUE(text.Enabled());
    EXPECT_EQ(sprite.Color(), (Rgba{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(MenCountLabelTest, CountingUpEasesOutOverTwentyFiveSteps) {
    // Entry 0 is the number right after the call, so 100 first appears at entry 24, after 24
    // steps. The long run of 99 shows that fractions are dropped, not rounded.
    const std::vector<int> from0To100{4,  11, 21, 33, 46, 58, 69, 78, 85,  91,  94,  96,  98,  99,  99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 100, 100, 100, 100, 100, 100, 100};
    EXPECT_EQ(Count(100, 30), from0To100);

    Show(3);
    // A difference of one stays at 3 for the 24 entries in which the eased value is still below 4;
    // the remaining 7 of the 31 entries show 4.
    std::vector<int> from3To4(24, 3);
    from3To4.insert(from3To4.end(), 7, 4);
    EXPECT_EQ(Count(4, 30), from3To4);
}

TEST_F(MenCountLabelTest, ACountRunsTwentyFiveStepsEvenToTheNumberShown) {
    Show(7);
    label->SetLabelValue(7, true);
    // Each step of a running count writes the number again: scribbling over the text between steps shows
    // how long it runs.
    std::vector<bool> rewritten;
    for (int i = 0; i < 30; ++i) {
        text->SetText("scribble");
        Step();
        rewritten.push_back(text->Text() == "7");
    }
    // One step more than the number needs: the target is reached after 24 steps, and the 25th
    // writes it once again.
    std::vector<bool> expected(25, true);
    expected.insert(expected.end(), 5, false);
    EXPECT_EQ(rewritten, expected);
    EXPECT_EQ(label->CurrentValue(), 7);
}

TEST_F(MenCountLabelTest, ADecreaseStopsTheCountAndShowsAtOnce) {
    // Four steps into the count the fifth entry, 46, is showing, so the decrease below arrives
    // while the count is still running.
    const std::vector<int> shown = Count(100, 4);
    ASSERT_EQ(shown.back(), 46);
    label->SetLabelValue(20, true);
    EXPECT_EQ(label->CurrentValue(), 20);
    EXPECT_EQ(text->Text(), "20");
    EXPECT_EQ(Count(20, 30), std::vector<int>(31, 20)) << "the count to 100 does not come back";

    // A new, larger value counts on from the number shown.
    EXPECT_EQ(Count(45, 1), (std::vector<int>{21, 22}));
}

TEST_F(MenCountLabelTest, ZeroHidesTheLabelOnlyWhenTheCrowdHasNoMenToShow) {
    const struct {
        const char* situation;
        int shownBefore;
        bool hasVisibleMen;
        bool shown;
    } cases[] = {
        {"drop to 0, no men", 5, false, false},
        {"drop to 0, men", 5, true, true},
        {"0 again, no men", 0, false, false},
        {"0 again, men", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Each row starts from a visible label at rest, even after a row that ended hidden.
        Show(c.shownBefore);
        label->SetLabelValue(0, c.hasVisibleMen);
        EXPECT_EQ(label->CurrentValue(), 0);
        EXPECT_EQ(sprite->Enabled(), c.shown);
        EXPECT_EQ(text->Enabled(), c.shown);
        // Visibility must hold past the length of a whole count, so that no late step shows or
        // hides the label again.
        for (int i = 0; i < 30; ++i) {
            Step();
        }
        EXPECT_EQ(sprite->Enabled(), c.shown);
        EXPECT_EQ(text->Enabled(), c.shown);
    }
    Show(2);
    EXPECT_TRUE(sprite->Enabled());
    EXPECT_TRUE(text->Enabled());
}

TEST(MenCountLabelParts, ALabelWorksWithWhateverPartsItHas) {
    const struct {
        const char* situation;
        bool withSprite;
        bool withText;
    } cases[] = {{"text only", false, true}, {"sprite only", true, false}, {"neither", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        test::TestWorld world;
        SceneObject& object = world.ActiveScene().CreateObject("Label");
        MenCountLabel& label = *object.AddBehaviour<MenCountLabel>();
        // The parts come after the label's creation: its initialisation looks for them again.
        SpriteRenderer* sprite =
            c.withSprite ? world.ActiveScene().CreateObject("Bubble", &object).AddBehaviour<SpriteRenderer>()
                         : nullptr;
        TextLabel3D* text =
            c.withText ? world.ActiveScene().CreateObject("Number", &object).AddBehaviour<TextLabel3D>()
                       : nullptr;
        label.Initialize(BLOOD);

        label.SetLabelValue(12, true);
        for (int i = 0; i < 30; ++i) {
            world.engine.RunFrame(FIXED_STEP);
        }
        EXPECT_EQ(label.CurrentValue(), 12);
        if (text != nullptr) {
            EXPECT_EQ(text->Text(), "12");
            EXPECT_TRUE(text->Enabled());
        }
        if (sprite != nullptr) {
            EXPECT_EQ(sprite->Color(), BLOOD);
            EXPECT_TRUE(sprite->Enabled());
        }
        // With neither part there is nothing to see, so the label reports itself hidden although
        // its value has counted to 12.
        EXPECT_EQ(label.IsShown(), c.withSprite || c.withText);

        label.SetLabelValue(0, false);
        EXPECT_FALSE(label.IsShown());
        if (text != nullptr) {
            EXPECT_FALSE(text->Enabled());
        }
        if (sprite != nullptr) {
            EXPECT_FALSE(sprite->Enabled());
        }
    }
}

}  // namespace
}  // namespace tw
