#include "cosmetics/FaceMood.h"
#include "cosmetics/FacePicker.h"
#include "crowd/CrowdTestSupport.h"
#include "level/DeathObstacle.h"
#include "level/Level.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::TestWorld;

constexpr float DT = 0.05f;

/// A crowd inside a level object, its first man wearing a head with a face child, a picker and a mood;
/// a trap of the level, initialised with it, stands 30 metres ahead.
class FaceMoodTest : public ::testing::Test {
protected:
    FaceMoodTest() : data(world.LoadGameData()) {
        world.engine.SetFramesDrawn(true);  // faces are worked out for what is drawn
        level = &world.ActiveScene().CreateObject("Level");
        level->AddBehaviour<Level>();
        SceneObject& trap = world.ActiveScene().CreateObject("Trap", level);
        trap.SetPosition(Vec3(0.0f, 0.0f, 30.0f));
        trap.AddBehaviour<DeathObstacle>();
        level->GetBehaviour<Level>()->Initialize(1, *data);
        crowd = &test::MakeCrowd(world, *data, Vec3(0.0f), 2);
        crowd->GetSceneObject().SetParent(level);
        SceneObject& head = world.ActiveScene().CreateObject("Head", &crowd->Men()[0]->GetSceneObject());
        SceneObject& decal = world.ActiveScene().CreateObject("FaceDecal", &head);
        const TypeInfo* type = TypeRegistry::Global().Find<DeformableMeshRenderer>();
        auto renderer = type->CreateBehaviour();
        LoadErrors errors;
        DecodeContext context{nullptr, errors, "test", {}, "DeformableMeshRenderer"};
        type->DecodeFields(type->Self(*renderer),
                           Json::parse(R"({"_sharedMesh": "Face_Blue_Usual", "_blendShapeCount": 2})"),
                           context, "");
        face = static_cast<DeformableMeshRenderer*>(decal.AddBehaviour(std::move(renderer)));
        picker = head.AddBehaviour<FacePicker>();
        picker->SetFaces({"Face_Blue_Usual", "Face_Blue_Happy", "Face_Blue_Angry", "Face_Blue_Surprised"});
        head.AddBehaviour<FaceMood>();
        world.Frames(2, DT);
    }

    TestWorld world;
    AssetRef<GameData> data;
    SceneObject* level = nullptr;
    Crowd* crowd = nullptr;
    DeformableMeshRenderer* face = nullptr;
    FacePicker* picker = nullptr;
};

TEST_F(FaceMoodTest, TheExpressionFollowsWhatTheCrowdDoes) {
    LogCapture log;
    struct Case {
        AnimationType animation;
        Vec3 crowdAt;
        FaceType face;
    };
    const std::vector<Case> cases = {
        {AnimationType::Run, Vec3(0.0f), FaceType::Happy},
        {AnimationType::Fight, Vec3(0.0f), FaceType::Angry},
        {AnimationType::Run, Vec3(0.0f, 0.0f, 28.0f), FaceType::Surprised},  // running up to the trap
        {AnimationType::Idle, Vec3(0.0f), FaceType::Usual},
        {AnimationType::Death, Vec3(0.0f), FaceType::Usual},  // no sad face in this list: left as it is
    };
    for (const Case& c : cases) {
        crowd->SetAnimation(c.animation);
        for (Man* man : crowd->Men()) {
            man->GetSceneObject().SetPosition(c.crowdAt);
        }
        world.Frames(6, DT);  // a little more than one think interval
        EXPECT_EQ(picker->ActiveFace(), c.face) << static_cast<int>(c.animation);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FaceMoodTest, TheManBlinksNowAndThenAndShoutsInAFight) {
    float blinkFrames = 0.0f;
    const int frames = static_cast<int>(2.0f * FaceMood::BLINK_INTERVAL / DT);
    for (int i = 0; i < frames; ++i) {
        world.Frames(1, DT);
        blinkFrames += face->GetBlendShapeWeight(FaceMood::BLINK_SHAPE) > 0.0f ? 1.0f : 0.0f;
        EXPECT_EQ(face->GetBlendShapeWeight(FaceMood::MOUTH_SHAPE), 0.0f);
    }
    EXPECT_GE(blinkFrames, 2.0f);  // two blinks of 0.15 s
    EXPECT_LE(blinkFrames, 8.0f);

    crowd->SetAnimation(AnimationType::Fight);
    float widest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        world.Frames(1, DT);
        widest = std::max(widest, face->GetBlendShapeWeight(FaceMood::MOUTH_SHAPE));
    }
    EXPECT_GT(widest, 50.0f);
}

TEST_F(FaceMoodTest, NothingChangesOnTheFaceWhileNothingIsDrawn) {
    // A headless run: the crowd fights, which would make the man angry and shout.
    world.engine.SetFramesDrawn(false);
    crowd->SetAnimation(AnimationType::Fight);
    for (int i = 0; i < 2 * static_cast<int>(FaceMood::BLINK_INTERVAL / DT); ++i) {
        world.Frames(1, DT);
        EXPECT_EQ(face->GetBlendShapeWeight(FaceMood::BLINK_SHAPE), 0.0f);
        EXPECT_EQ(face->GetBlendShapeWeight(FaceMood::MOUTH_SHAPE), 0.0f);
    }
    EXPECT_EQ(picker->ActiveFace(), FaceType::Usual);

    // Drawn again, the face catches up within a think interval.
    world.engine.SetFramesDrawn(true);
    world.Frames(6, DT);
    EXPECT_EQ(picker->ActiveFace(), FaceType::Angry);
}

}  // namespace
}  // namespace tw
