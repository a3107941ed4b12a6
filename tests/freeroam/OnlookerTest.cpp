// The men standing in the free-roam plaza: each keeps the expression his designer gave him.

#include "app/GameSession.h"
#include "support/FreeRoamOptions.h"
#include "cosmetics/FaceMood.h"
#include "cosmetics/FacePicker.h"
#include "freeroam/Onlooker.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>

namespace tw {
namespace {

// Every test builds its own session. The pointers in onlookers lead into that session's active
// scene, so they are good only while the session lives.
class OnlookerTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<GameSession>(test::FreeRoamOptions());
        ASSERT_EQ(session->Error(), "");
        onlookers = session->GetEngine().ActiveScene().FindAll<Onlooker>();
        ASSERT_GE(onlookers.size(), 5u);
    }

    void Seconds(float seconds) {
        // Rounding keeps a single frame a single frame: 1/60 × 60 may come out just under 1 in
        // floating point, and cutting it off would run nothing. Half a second gives 30 frames.
        for (long i = 0; i < std::lround(seconds * 60.0f); ++i) {
            session->GetEngine().RunFrame(1.0f / 60.0f);
        }
    }

    // The onlooker must have a picker on itself or below it, as the result is dereferenced
    // unchecked.
    static FacePicker& PickerOf(const Onlooker& onlooker) {
        return *onlooker.GetSceneObject().GetBehaviourInChildren<FacePicker>();
    }

    std::unique_ptr<GameSession> session;
    std::vector<Onlooker*> onlookers;
};

TEST_F(OnlookerTest, EachOnlookerKeepsHisOwnExpressionAndBlinksNowAndThen) {
    LogCapture log;
    // Many of the moods' think intervals (left on, they would have made every face usual) and a few
    // blinks.
    std::vector<int> shutFrames(onlookers.size(), 0);
    const int frames = 60 * 7;
    for (int frame = 0; frame < frames; ++frame) {
        Seconds(1.0f / 60.0f);
        for (std::size_t i = 0; i < onlookers.size(); ++i) {
            // The renderer is asked for anew each frame, and a frame without one counts as eyes
            // open.
            const DeformableMeshRenderer* face = PickerOf(*onlookers[i]).FaceRenderer();
            shutFrames[i] +=
                face != nullptr && face->GetBlendShapeWeight(FaceMood::BLINK_SHAPE) > 50.0f ? 1 : 0;
        }
    }
    std::set<FaceType> shown;
    for (std::size_t i = 0; i < onlookers.size(); ++i) {
        const Onlooker* onlooker = onlookers[i];
        EXPECT_GT(shutFrames[i], 0) << onlooker->GetSceneObject().Name();
        // Of 420 frames fewer than 42 may have the eyes more than half shut, so a face stuck with
        // closed lids fails just as one that never blinks does.
        EXPECT_LT(shutFrames[i], frames / 10) << onlooker->GetSceneObject().Name();
        EXPECT_EQ(PickerOf(*onlooker).ActiveFace(), onlooker->_face) << onlooker->GetSceneObject().Name();
        EXPECT_FALSE(onlooker->GetSceneObject().GetBehaviourInChildren<FaceMood>()->Enabled());
        shown.insert(onlooker->_face);
    }
    // The set drops duplicates, so this asks for five different expressions, not five men.
    EXPECT_GE(shown.size(), 5u) << "the plaza shows several expressions side by side";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(OnlookerTest, AFaceTheManDoesNotHaveIsReportedAndHeKeepsTheOneHeWears) {
    Onlooker& onlooker = *onlookers[0];
    const DeformableMeshRenderer* decal =
        onlooker.GetSceneObject().FindChild("Hips/Head/FaceDecal")->GetBehaviour<DeformableMeshRenderer>();
    const std::string worn = decal->SharedMeshName();
    onlooker._face = FaceType::Madness;  // no man's list has it
    LogCapture log;
    Seconds(0.5f);
    // The half second runs 30 frames, so one line means the missing face is reported once and not
    // every frame, and that the other onlookers log nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Onlooker: Face not found: Madness.");
    EXPECT_EQ(decal->SharedMeshName(), worn);
}

}  // namespace
}  // namespace tw
