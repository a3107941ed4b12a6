// The men standing in the free-roam plaza: each keeps the expression his designer gave him.

#include "app/GameSession.h"
#include "cosmetics/FaceMood.h"
#include "cosmetics/FacePicker.h"
#include "freeroam/Spectator.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>

namespace tw {
namespace {

// Runs the real free-roam scene without a window, so the spectators tested are the ones placed in
// the scene data.
class SpectatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options options;
        options.headless = true;
        options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
        options.scene = "FreeRoam";
        options.prefs = ":memory:";
        session = std::make_unique<GameSession>(options);
        ASSERT_EQ(session->Error(), "");
        spectators = session->GetEngine().ActiveScene().FindAll<Spectator>();
        // The first test looks for five different expressions, which takes at least five men.
        ASSERT_GE(spectators.size(), 5u);
    }

    // Rounding to whole frames matters for the single-frame call: 1/60 of a second times 60 may
    // come out just under 1 and would be cut to no frame at all.
    void Seconds(float seconds) {
        for (long i = 0; i < std::lround(seconds * 60.0f); ++i) {
            session->GetEngine().RunFrame(1.0f / 60.0f);
        }
    }

    static FacePicker& PickerOf(const Spectator& spectator) {
        return *spectator.GetSceneObject().GetBehaviourInChildren<FacePicker>();
    }

    // Owns the scene that holds the spectators, so the raw pointers below are good only while it
    // exists.
    std::unique_ptr<GameSession> session;
    std::vector<Spectator*> spectators;
};

TEST_F(SpectatorTest, EachSpectatorKeepsHisOwnExpressionAndBlinksNowAndThen) {
    LogCapture log;
    // Many of the moods' think intervals (left on, they would have made every face usual) and a few
    // blinks.
    std::vector<int> shutFrames(spectators.size(), 0);
    // Seven seconds are 420 frames. Each man must blink at least once, yet have his eyes shut for
    // fewer than 42 of them.
    const int frames = 60 * 7;
    for (int frame = 0; frame < frames; ++frame) {
        Seconds(1.0f / 60.0f);
        for (std::size_t i = 0; i < spectators.size(); ++i) {
            const DeformableMeshRenderer* face = PickerOf(*spectators[i]).FaceRenderer();
            // Eyes count as shut above half weight, and a face without a renderer counts as open,
            // so such a man would fail the blink check below.
            shutFrames[i] +=
                face != nullptr && face->GetBlendShapeWeight(FaceMood::BLINK_SHAPE) > 50.0f ? 1 : 0;
        }
    }
    std::set<FaceType> shown;
    for (std::size_t i = 0; i < spectators.size(); ++i) {
        const Spectator* spectator = spectators[i];
        EXPECT_GT(shutFrames[i], 0) << spectator->GetSceneObject().Name();
        EXPECT_LT(shutFrames[i], frames / 10) << spectator->GetSceneObject().Name();
        EXPECT_EQ(PickerOf(*spectator).ActiveFace(), spectator->_face) << spectator->GetSceneObject().Name();
        // The mood behaviour must be off, or its next decision would replace the expression chosen
        // for him.
        EXPECT_FALSE(spectator->GetSceneObject().GetBehaviourInChildren<FaceMood>()->Enabled());
        shown.insert(spectator->_face);
    }
    EXPECT_GE(shown.size(), 5u) << "the plaza shows several expressions side by side";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(SpectatorTest, AFaceTheManDoesNotHaveIsReportedAndHeKeepsTheOneHeWears) {
    Spectator& spectator = *spectators[0];
    const DeformableMeshRenderer* decal =
        spectator.GetSceneObject().FindChild("Hips/Head/FaceDecal")->GetBehaviour<DeformableMeshRenderer>();
    const std::string worn = decal->SharedMeshName();
    spectator._face = FaceType::Madness;  // no man's list has it
    LogCapture log;
    // Half a second is 30 frames, so exactly one line means that the warning is not repeated frame
    // by frame.
    Seconds(0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Spectator: Face not found: Madness.");
    EXPECT_EQ(decal->SharedMeshName(), worn);
}

}  // namespace
}  // namespace tw
