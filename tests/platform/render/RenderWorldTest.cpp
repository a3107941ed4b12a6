#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tw {
namespace {

// The shipped men, so that batching is checked on the real many-part humanoids.
class RenderWorldTest : public ::testing::Test {
protected:
    RenderWorldTest() : world(THRONGWAY_DEFAULT_DATA_DIR) {
        auto render = std::make_unique<RenderWorld>(std::make_unique<NullRenderBackend>(), nullptr);
        renderWorld = render.get();
        world.engine.AddSystem(std::move(render));
    }

    SceneObject& AddMan(const Vec3& at, const std::string& path = "templates/men/player_blue.json") {
        return Instantiate(*world.Template(path).Root(), at, Math::Identity());
    }

    static std::size_t MeshCount(const SceneObject& object) {
        return object.GetBehavioursInChildren<MeshRenderer>().size();
    }
    static std::size_t FaceCount(const SceneObject& object) {
        return object.GetBehavioursInChildren<DeformableMeshRenderer>().size();
    }

    // Where the shadows of a freshly built frame lie along x, in order.
    std::vector<float> ShadowsAlongX() {
        std::vector<float> xs;
        for (const DrawBin* bin : renderWorld->BuildFrame().bins) {
            for (const InstanceData& shadow : bin->instances) {
                if (bin->pass == RenderPass::Shadow) {
                    xs.push_back(shadow.rows[3]);
                }
            }
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    static void SetPartsEnabled(SceneObject& man, bool enabled) {
        for (MeshRenderer* part : man.GetBehavioursInChildren<MeshRenderer>(true)) {
            part->SetEnabled(enabled);
        }
    }
    // The name of the mesh that the only opaque bin of a freshly built frame draws, or "" for none.
    std::string DrawnMesh() {
        std::string name;
        for (const DrawBin* bin : renderWorld->BuildFrame().bins) {
            EXPECT_TRUE(name.empty()) << "a second bin: " << renderWorld->Meshes().Get(bin->mesh).name;
            name = renderWorld->Meshes().Get(bin->mesh).name;
        }
        return name;
    }

    test::TestWorld world;
    RenderWorld* renderWorld = nullptr;
};

TEST_F(RenderWorldTest, ComponentsJoinWhenEnabledAndLeaveWhenDisabledOrDestroyed) {
    SceneObject& man = AddMan(Vec3(0.0f));
    const std::size_t parts = MeshCount(man);
    ASSERT_GT(parts, 5u);
    EXPECT_EQ(renderWorld->RegisteredMeshCount(), parts);
    EXPECT_EQ(renderWorld->ShadowCasterCount(), 1u);

    man.SetActive(false);
    EXPECT_EQ(renderWorld->RegisteredMeshCount(), 0u);
    EXPECT_EQ(renderWorld->ShadowCasterCount(), 0u);
    man.SetActive(true);
    EXPECT_EQ(renderWorld->RegisteredMeshCount(), parts);

    // A clone of a registered man registers on its own; removing one leaves the other whole.
    SceneObject& twin = Instantiate(man);
    EXPECT_EQ(renderWorld->RegisteredMeshCount(), 2 * parts);
    world.engine.ActiveScene().Destroy(man);
    world.engine.FlushDestroyed();
    EXPECT_EQ(renderWorld->RegisteredMeshCount(), parts);
    EXPECT_EQ(renderWorld->ShadowCasterCount(), 1u);
    const RenderFrame& frame = renderWorld->BuildFrame();
    std::size_t instances = 0;
    for (const DrawBin* bin : frame.bins) {
        if (bin->pass != RenderPass::Shadow) {
            instances += bin->instances.size();
        }
    }
    EXPECT_EQ(instances, MeshCount(twin) + FaceCount(twin));  // the solid parts and the face decal
}

// Each man casts one shadow while any of his parts is drawn, whatever the order his and another man's
// parts leave and join in.
TEST_F(RenderWorldTest, AManCastsOneShadowWhileAnyOfHisPartsIsDrawn) {
    std::vector<MeshRenderer*> parts[2] = {
        AddMan(Vec3(0.0f)).GetBehavioursInChildren<MeshRenderer>(),
        AddMan(Vec3(2.0f, 0.0f, 0.0f)).GetBehavioursInChildren<MeshRenderer>()};
    const std::size_t count = parts[0].size();
    ASSERT_EQ(parts[1].size(), count);
    const auto shadows = [&] {
        std::size_t drawn = 0;
        for (const DrawBin* bin : renderWorld->BuildFrame().bins) {
            drawn += bin->pass == RenderPass::Shadow ? bin->instances.size() : 0;
        }
        EXPECT_EQ(drawn, renderWorld->ShadowCasterCount());
        return drawn;
    };
    struct Step {
        const char* what;
        std::vector<int> men;  // whose next part leaves (or joins), in turn
        bool enabled;
        std::size_t casters;
    };
    const Step steps[] = {
        {"parts of both men leave, in turn and twice in a row", {0, 1, 0, 0, 1}, false, 2},
        {"one part back for the first man", {0}, true, 2},
        {"more parts of both leave, alternating", {1, 0, 1, 0, 1}, false, 2},
    };
    std::size_t next[2] = {0, 0};
    for (const Step& step : steps) {
        for (const int man : step.men) {
            std::size_t& at = next[man];
            if (step.enabled) {
                parts[man][--at]->SetEnabled(true);
            } else {
                parts[man][at++]->SetEnabled(false);
            }
        }
        EXPECT_EQ(shadows(), step.casters) << step.what;
    }
    // Every part of one man, then of the other, leaves: the first shadow goes with the first man's last part.
    for (int man = 0; man < 2; ++man) {
        while (next[man] < count) {
            EXPECT_EQ(shadows(), 2u - static_cast<std::size_t>(man)) << man << " part " << next[man];
            parts[man][next[man]++]->SetEnabled(false);
        }
    }
    EXPECT_EQ(shadows(), 0u);
    // A part joining brings its man's shadow back at once.
    parts[1][0]->SetEnabled(true);
    EXPECT_EQ(shadows(), 1u);
}

// A man whose parts have all left gives up his shadow; the next man to join may take its place, and
// the first man's shadow comes back under him, not under the newcomer.
TEST_F(RenderWorldTest, AShadowGivenUpAndTakenAgainStaysUnderItsOwnMan) {
    SceneObject& first = AddMan(Vec3(0.0f));
    AddMan(Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(ShadowsAlongX(), (std::vector<float>{0.0f, 2.0f}));
    SetPartsEnabled(first, false);
    EXPECT_EQ(ShadowsAlongX(), (std::vector<float>{2.0f}));
    AddMan(Vec3(4.0f, 0.0f, 0.0f));
    first.GetBehaviourInChildren<MeshRenderer>(true)->SetEnabled(true);
    EXPECT_EQ(ShadowsAlongX(), (std::vector<float>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(renderWorld->ShadowCasterCount(), 3u);
}

// An animator removed on its own leaves the shadow to its object until the parts go; parts that
// join afterwards have no animated object above them and cast none.
TEST_F(RenderWorldTest, AShadowOutlivesItsAnimatorUntilThePartsLeave) {
    SceneObject& man = AddMan(Vec3(1.0f, 0.0f, 0.0f));
    world.engine.ActiveScene().Destroy(*man.GetBehaviourInChildren<Animator>());
    world.engine.FlushDestroyed();
    EXPECT_EQ(ShadowsAlongX(), (std::vector<float>{1.0f}));
    SetPartsEnabled(man, false);
    EXPECT_EQ(renderWorld->ShadowCasterCount(), 0u);
    SetPartsEnabled(man, true);
    EXPECT_TRUE(ShadowsAlongX().empty());
}

// A part's mesh is found again when its shape's name or size changes, and only then: the object's
// own scale, which picks the sides of a small part, is read when the mesh is found.
TEST_F(RenderWorldTest, APartsMeshFollowsItsShapesEditsOnly) {
    SceneObject& post = world.engine.ActiveScene().CreateObject("Post");
    MeshRenderer* renderer = post.AddBehaviour<MeshRenderer>();
    renderer->SetMesh("cylinder");
    renderer->SetSize(Vec3(0.5f, 4.0f, 0.5f));
    struct Edit {
        const char* what;
        void (*apply)(SceneObject& post, MeshRenderer& renderer);
        const char* mesh;
    };
    const Edit edits[] = {
        {"as made", [](SceneObject&, MeshRenderer&) {}, "cylinder/16"},
        {"another shape", [](SceneObject&, MeshRenderer& r) { r.SetMesh("sphere"); }, "sphere/16"},
        {"a small size", [](SceneObject&, MeshRenderer& r) { r.SetSize(Vec3(0.2f)); }, "sphere/8"},
        {"the same shape again", [](SceneObject&, MeshRenderer& r) { r.SetMesh("sphere"); }, "sphere/8"},
        {"a bigger object", [](SceneObject& p, MeshRenderer&) { p.SetLocalScale(Vec3(5.0f)); }, "sphere/8"},
        {"a shape at that scale", [](SceneObject&, MeshRenderer& r) { r.SetMesh("capsule"); },
         "capsule/12/1.000000"},
        {"an unknown shape", [](SceneObject&, MeshRenderer& r) { r.SetMesh("blimp"); }, "box"},
    };
    LogCapture log;
    for (const Edit& edit : edits) {
        edit.apply(post, *renderer);
        EXPECT_EQ(DrawnMesh(), edit.mesh) << edit.what;
    }
    EXPECT_EQ(log.Count("no mesh is called \"blimp\""), 1u);
}

// A part's colour, its pass and whether it is drawn at all follow every change of its colour, from
// one frame to the next.
TEST_F(RenderWorldTest, APartsColourAndPassFollowItsColourFromFrameToFrame) {
    SceneObject& post = world.engine.ActiveScene().CreateObject("Post");
    MeshRenderer* renderer = post.AddBehaviour<MeshRenderer>();
    const auto drawn = [this] {
        std::vector<std::pair<RenderPass, std::uint32_t>> instances;
        for (const DrawBin* bin : renderWorld->BuildFrame().bins) {
            for (const InstanceData& instance : bin->instances) {
                instances.emplace_back(bin->pass, instance.rgba);
            }
        }
        return instances;
    };
    struct Case {
        Rgba color;
        std::vector<std::pair<RenderPass, std::uint32_t>> drawn;
    };
    const Rgba red{1.0f, 0.0f, 0.0f, 1.0f};
    const Rgba glass{0.2f, 0.6f, 1.0f, 0.5f};
    const Rgba gone{1.0f, 0.0f, 0.0f, 0.0f};
    const Case cases[] = {
        {red, {{RenderPass::Opaque, PackRgba(red)}}},
        {glass, {{RenderPass::Transparent, PackRgba(glass)}}},
        {gone, {}},
        {red, {{RenderPass::Opaque, PackRgba(red)}}},
        {red, {{RenderPass::Opaque, PackRgba(red)}}},
    };
    for (const Case& c : cases) {
        renderer->SetColor(c.color);
        EXPECT_EQ(drawn(), c.drawn) << "alpha " << c.color.a;
    }
}

// A face's mesh follows SetSharedMesh; an unknown name is warned about once and draws nothing until
// it changes again.
TEST_F(RenderWorldTest, AFacesMeshFollowsItsSharedMeshName) {
    SceneObject& head = world.engine.ActiveScene().CreateObject("Head");
    auto* face = head.AddBehaviour<DeformableMeshRenderer>();
    const struct {
        const char* name;
        const char* mesh;
    } names[] = {{"Face_Man_Sad", "Face_Man_Sad"},
                 {"Prop_Blob", "Prop_Blob"},
                 {"Face_Nobody", ""},
                 {"Face_Nobody", ""},
                 {"Prop_Blob", "Prop_Blob"}};
    LogCapture log;
    EXPECT_EQ(DrawnMesh(), "");  // no name yet, and nothing to warn about
    for (const auto& step : names) {
        face->SetSharedMesh(step.name);
        EXPECT_EQ(DrawnMesh(), step.mesh) << step.name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no shared mesh is called \"Face_Nobody\""));
}

TEST_F(RenderWorldTest, DrawCallsStayTheSameWhateverTheNumberOfMen) {
    std::set<int> drawCalls;
    int placed = 0;
    for (const int count : {2, 40, 300}) {
        for (; placed < count; ++placed) {
            const bool enemy = placed % 2 == 1;
            AddMan(Vec3(static_cast<float>(placed % 20) * 0.4f, 0.0f, static_cast<float>(placed / 20) * 0.4f),
                   enemy ? "templates/men/enemy_red.json" : "templates/men/player_blue.json");
        }
        world.Frames(1);
        drawCalls.insert(renderWorld->LastDrawCalls());
        EXPECT_EQ(renderWorld->ShadowCasterCount(), static_cast<std::size_t>(count));
        EXPECT_LT(renderWorld->LastDrawCalls(), 40) << count << " men";
    }
    // One man of each template already shows every mesh (their faces differ); more men only add instances.
    EXPECT_EQ(drawCalls.size(), 1u);
    EXPECT_EQ(renderWorld->FrameCount(), 3u);
}

TEST_F(RenderWorldTest, TranslucentColoursAndParticlesGoToTheirOwnPasses) {
    SceneObject& glass = world.engine.ActiveScene().CreateObject("Glass");
    MeshRenderer* pane = glass.AddBehaviour<MeshRenderer>();
    pane->SetColor(Rgba{0.2f, 0.6f, 1.0f, 0.5f});
    SceneObject& splash = world.engine.ActiveScene().CreateObject("Splash");
    ParticleEffect* effect = splash.AddBehaviour<ParticleEffect>();
    effect->Play();
    world.Frames(2);
    const RenderFrame& frame = renderWorld->LastFrame();
    std::map<RenderPass, std::size_t> byPass;
    for (const DrawBin* bin : frame.bins) {
        byPass[bin->pass] += bin->instances.size();
    }
    EXPECT_EQ(byPass[RenderPass::Transparent], 1u);
    EXPECT_EQ(byPass[RenderPass::Opaque], 0u);
    EXPECT_EQ(byPass[RenderPass::Particle], effect->Particles().size());
    EXPECT_GT(effect->Particles().size(), 0u);
    // Passes come in drawing order.
    for (std::size_t i = 1; i < frame.bins.size(); ++i) {
        EXPECT_LE(frame.bins[i - 1]->pass, frame.bins[i]->pass);
    }
}

TEST_F(RenderWorldTest, AnInstanceCarriesItsObjectsWorldMatrixStretchedToTheShapesSize) {
    SceneObject& post = world.engine.ActiveScene().CreateObject("Post");
    post.SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    MeshRenderer* renderer = post.AddBehaviour<MeshRenderer>();
    renderer->SetMesh("cylinder");
    renderer->SetSize(Vec3(0.5f, 4.0f, 0.5f));
    renderer->SetColor(Rgba{1.0f, 0.0f, 0.0f, 1.0f});
    const RenderFrame& frame = renderWorld->BuildFrame();
    ASSERT_EQ(frame.bins.size(), 1u);
    const InstanceData& instance = frame.bins[0]->instances.at(0);
    const float expected[12] = {0.5f, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0.5f, 3};
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(instance.rows[i], expected[i]) << i;
    }
    EXPECT_EQ(instance.rgba, 0xFF0000FFu);
    EXPECT_EQ(renderWorld->Meshes().Get(frame.bins[0]->mesh).name, "cylinder/16");
}

TEST_F(RenderWorldTest, AFaceTakesItsBlendShapesFromItsMeshAndDrawsWithItsWeights) {
    LoadErrors errors;
    std::vector<SceneObject*> prototypes = world.engine.Assets().LoadPrototypes(
        Json::parse(
            R"([{"name": "Head", "components": [{"type": "DeformableMeshRenderer", "_sharedMesh": "Face_Man_Sad"}]}])"),
        "face.json", "", errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    SceneObject& head = Instantiate(*prototypes.at(0));
    auto* face = head.GetBehaviour<DeformableMeshRenderer>();
    ASSERT_EQ(face->BlendShapeCount(), 2);
    face->SetBlendShapeWeight(0, 100.0f);
    face->SetBlendShapeWeight(1, 40.0f);
    const RenderFrame& frame = renderWorld->BuildFrame();
    ASSERT_EQ(frame.bins.size(), 1u);
    EXPECT_EQ(frame.bins[0]->instances.at(0).weights, 100u | (40u << 8));
    EXPECT_EQ(renderWorld->Meshes().Get(frame.bins[0]->mesh).blendShapeCount, 2);
    face->SetSharedMesh("Prop_Blob");  // fewer shapes: the weights stay
    EXPECT_EQ(face->BlendShapeCount(), 2);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 40.0f);
}

}  // namespace
}  // namespace tw
