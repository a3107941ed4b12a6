/*
 * Checks the render components from the outside, mostly along the path a template takes: JSON text
 * becomes prototypes, a prototype is instantiated, and the clone's getters are compared with the
 * text. Bad values are followed to the error list instead, where path and wording are checked. The
 * label and screen tests use no JSON and drive a label in the active scene or the static Screen
 * calls. The tests share a fixture whose type registration has to come before any load, and each
 * gets an engine of its own.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class RenderComponentsTest : public ::testing::Test {
protected:
    // Runs before every test but fills one global registry, so registering the same types
    // repeatedly within a process has to be harmless.
    void SetUp() override { RegisterRenderTypes(TypeRegistry::Global()); }

    std::vector<SceneObject*> Load(const char* json, LoadErrors& errors) {
        return engine.Assets().LoadPrototypes(Json::parse(json), "props.json", "", errors);
    }

    Engine engine;
};

TEST_F(RenderComponentsTest, EveryComponentReadsItsFieldsFromATemplateAndKeepsThemInAClone) {
    LoadErrors errors;
    std::vector<SceneObject*> prototypes = Load(R"([{
        "name": "Prop",
        "components": [
            {"type": "MeshRenderer", "_mesh": "capsule", "_color": "#FF0000", "_size": [0.5, 2, 0.5],
             "_segments": 8},
            {"type": "SpriteRenderer", "_color": [0, 1, 0, 0.5], "_size": [2, 1], "_shape": "rounded"},
            {"type": "TextLabel3D", "_text": "+5", "_fontSize": 0.8, "_alignment": "left",
             "_color": "#00FF00"},
            {"type": "ParticleEffect", "_count": 30, "_lifetime": 0.7, "_speed": 5, "_startColor": "#800000"},
            {"type": "Camera", "_isMain": false, "_fieldOfView": 45, "_near": 0.1, "_far": 200},
            {"type": "Light", "_intensity": 1.5, "_color": "#FFFFE0"},
            {"type": "DeformableMeshRenderer", "_sharedMesh": "Face_Man_Happy", "_blendShapeCount": 3,
             "_blendShapeWeights": [10, 20]}
        ]}])",
                                                errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    // The checks below read the clone, not the prototype, so a field that loads but is not carried
    // over by Instantiate fails here too.
    const SceneObject& prop = Instantiate(*prototypes.at(0));

    const auto* mesh = prop.GetBehaviour<MeshRenderer>();
    EXPECT_EQ(mesh->Mesh(), "capsule");
    // Six hex digits carry no alpha, which then reads as 1.
    EXPECT_EQ(mesh->Color(), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(mesh->Size(), Vec3(0.5f, 2.0f, 0.5f));
    EXPECT_EQ(mesh->Segments(), 8);

    const auto* sprite = prop.GetBehaviour<SpriteRenderer>();
    EXPECT_EQ(sprite->Color(), (Rgba{0, 1, 0, 0.5f}));
    EXPECT_EQ(sprite->Size(), Vec2(2.0f, 1.0f));
    EXPECT_EQ(sprite->Shape(), ImageShape::Rounded);

    const auto* label = prop.GetBehaviour<TextLabel3D>();
    EXPECT_EQ(label->Text(), "+5");
    EXPECT_EQ(label->FontSize(), 0.8f);
    EXPECT_EQ(label->Alignment(), TextAlignment::Left);
    EXPECT_EQ(label->Color(), (Rgba{0, 1, 0, 1}));

    const auto* effect = prop.GetBehaviour<ParticleEffect>();
    EXPECT_EQ(effect->Count(), 30);
    EXPECT_EQ(effect->Lifetime(), 0.7f);
    EXPECT_EQ(effect->Speed(), 5.0f);
    // Hex 80 is 128, so red is 128/255, about 0.502. The comparison is exact, so the loader has to
    // arrive at the same float.
    EXPECT_EQ(effect->StartColor(), (Rgba{128 / 255.0f, 0, 0, 1}));

    const auto* camera = prop.GetBehaviour<Camera>();
    EXPECT_FALSE(camera->IsMain());
    EXPECT_EQ(camera->FieldOfView(), 45.0f);
    EXPECT_EQ(camera->NearClip(), 0.1f);
    EXPECT_EQ(camera->FarClip(), 200.0f);

    EXPECT_EQ(prop.GetBehaviour<Light>()->Intensity(), 1.5f);

    const auto* face = prop.GetBehaviour<DeformableMeshRenderer>();
    EXPECT_EQ(face->SharedMeshName(), "Face_Man_Happy");
    EXPECT_EQ(face->BlendShapeCount(), 3);
    EXPECT_EQ(face->GetBlendShapeWeight(1), 20.0f);
    // Index 2 is within the count of 3 but beyond the two listed weights, so this 0 is a default
    // and not the answer to a bad index.
    EXPECT_EQ(face->GetBlendShapeWeight(2), 0.0f) << "weights the file leaves out start at 0";
}

// One faulty component: its JSON, the path suffix of the offending field with its leading slash,
// and a fragment the error's expected text must contain.
struct BadValue {
    const char* component;
    const char* field;
    const char* expected;
};

TEST_F(RenderComponentsTest, ABadShapeOrAlignmentIsReportedWithItsPath) {
    // Covers both ways to fail: a string that is not among the known names, and a value of the
    // wrong JSON type.
    const BadValue cases[] = {
        {R"({"type": "SpriteRenderer", "_shape": "hexagon"})", "/_shape",
         "\"rect\", \"rounded\" or \"circle\""},
        {R"({"type": "SpriteRenderer", "_shape": 1})", "/_shape", "a shape"},
        {R"({"type": "TextLabel3D", "_alignment": "middle"})", "/_alignment",
         "\"left\", \"center\" or \"right\""},
    };
    for (const BadValue& bad : cases) {
        // The component is the first of the first object, which gives paths such as
        // "/0/components/0/_shape".
        const std::string json = std::string(R"([{"name": "Bad", "components": [)") + bad.component + "]}]";
        LoadErrors errors;
        // One bad field is enough to keep the whole object out of the result.
        EXPECT_TRUE(engine.Assets().LoadPrototypes(Json::parse(json), "bad.json", "", errors).empty());
        ASSERT_FALSE(errors.Empty()) << bad.component;
        const LoadError& first = errors.All().front();
        EXPECT_EQ(first.jsonPath, std::string("/0/components/0") + bad.field) << bad.component;
        EXPECT_NE(first.expected.find(bad.expected), std::string::npos) << first.expected;
    }
}

TEST_F(RenderComponentsTest, ADeformableMeshSwapsItsMeshKeepsItsWeightsAndRefusesBadIndices) {
    LoadErrors errors;
    std::vector<SceneObject*> prototypes = Load(R"([{"name": "Man", "components": [
        {"type": "DeformableMeshRenderer", "_sharedMesh": "Face_Man_Usual", "_blendShapeCount": 2}]}])",
                                                errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    auto* face = Instantiate(*prototypes.at(0)).GetBehaviour<DeformableMeshRenderer>();
    face->SetBlendShapeWeight(1, 75.0f);
    face->SetSharedMesh("Face_Man_Happy");
    EXPECT_EQ(face->SharedMeshName(), "Face_Man_Happy");
    EXPECT_EQ(face->GetBlendShapeWeight(1), 75.0f);

    // Capturing starts only after the valid calls, so the count below covers just the out-of-range
    // ones.
    LogCapture log;
    face->SetBlendShapeWeight(2, 50.0f);
    face->SetBlendShapeWeight(-1, 50.0f);
    EXPECT_EQ(face->GetBlendShapeWeight(2), 0.0f);
    EXPECT_EQ(face->GetBlendShapeWeight(0), 0.0f);
    // The two refused writes warn, and so does reading index 2; reading index 0 is valid and adds
    // nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("blend shape 2 is out of range"));
}

TEST_F(RenderComponentsTest, AWorldLabelsPlainTextIsItsTextWithoutColourTags) {
    // Only colour tags are dropped, while line breaks and other angle brackets stay, as in "a <b>
    // c".
    const std::pair<const char*, const char*> cases[] = {
        {"+5", "+5"},
        {"<#FFF700>LEVEL 1</color>\n\nTap the button to start!", "LEVEL 1\n\nTap the button to start!"},
        {"GET <#F400FF>12 GEMS</color>\nand go to the next level!", "GET 12 GEMS\nand go to the next level!"},
        {"a <b> c", "a <b> c"},
    };
    // One label serves all cases, so the plain text must follow each SetText and not keep an
    // earlier result.
    auto* label = engine.ActiveScene().CreateObject("Label").AddBehaviour<TextLabel3D>();
    for (const auto& [text, plain] : cases) {
        label->SetText(text);
        EXPECT_EQ(label->Text(), text);
        EXPECT_EQ(label->PlainText(), plain);
    }
}

TEST_F(RenderComponentsTest, TheScreenIsPortraitUntilResizedAndNeverEmpty) {
    EXPECT_EQ(Screen::Size(), Vec2(540.0f, 960.0f)) << "an engine without a display reads the default";
    {
        // With no display to resize, the call logs one error.
        LogCapture log;
        Screen::SetSize(100, 100);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }

    engine.AddSystem(std::make_unique<Display>());
    // The new display starts at the default size; the earlier 100 by 100 was not kept for it.
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::Size(), Vec2(1080.0f, 1920.0f));
    // Each side is raised to at least 1 on its own, so 0 and -5 both become 1.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Size(), Vec2(1.0f, 1.0f));
}

}  // namespace
}  // namespace tw
