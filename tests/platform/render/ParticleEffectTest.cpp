/*
 * Checks the life of a particle burst, from being played through flight to its end, and its reuse.
 * Spawn builds an effect from a JSON template, and the engine's frames drive it. Playing only
 * marks a burst as due: the next frame throws it, with the colour, place and orientation the
 * effect has by then, and later frames age and move the particles. Tests therefore set the effect
 * up before the first Frame call. Bursts draw from the shared random stream, so the tests that
 * compare two of them seed it again before each.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace tw {
namespace {

// Frames of an exact binary length, so particle ages add up without rounding.
constexpr float FRAME = 0.125f;

class ParticleEffectTest : public ::testing::Test {
protected:
    // The type has to be registered before Spawn, whose JSON names the component by its type.
    // Seeding keeps a test's bursts independent of the tests run before it.
    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Global());
        Random::Seed(7);
    }

    // An effect cloned from a one-object template whose ParticleEffect has the given fields.
    ParticleEffect& Spawn(const std::string& fields) {
        // The fields are raw JSON members without a leading comma, which is added only when there
        // are some; an empty string leaves a component with its defaults.
        const Json nodes = Json::parse(R"([{"name": "Splash", "components": [{"type": "ParticleEffect")" +
                                       (fields.empty() ? "" : ", " + fields) + "}]}]");
        LoadErrors errors;
        std::vector<SceneObject*> prototypes =
            engine.Assets().LoadPrototypes(nodes, "splash.json", "", errors);
        // ASSERT cannot be used in a function that returns a value, so a load error is reported
        // here and the helper goes on; with no prototype at all, at(0) throws.
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        return *Instantiate(*prototypes.at(0)).GetBehaviour<ParticleEffect>();
    }

    void Frame() { engine.RunFrame(FRAME); }

    Engine engine;
};

TEST_F(ParticleEffectTest, BurstLeavesFromWhereAndInTheColourTheEffectHasAtItsNextUpdate) {
    ParticleEffect& effect = Spawn(R"("_count": 12, "_speed": 4, "_size": 0.2, "_spread": 30)");
    EXPECT_TRUE(effect.IsPlaying()) << "played on enable";
    EXPECT_TRUE(effect.Particles().empty()) << "the burst waits for the update";

    // As the kill effects do with a pooled effect: colour and place it after it was enabled.
    const Rgba blood{0.8f, 0.05f, 0.05f, 1.0f};
    const Vec3 deathPlace(3.0f, 0.01f, 5.0f);
    effect.SetStartColor(blood);
    effect.GetSceneObject().SetPosition(deathPlace);
    // The first frame throws the burst without moving it, which is why the ages below are exactly
    // 0 and the positions exactly the effect's.
    Frame();

    ASSERT_EQ(effect.Particles().size(), 12u);
    for (const Particle& particle : effect.Particles()) {
        EXPECT_EQ(particle.color, blood);
        EXPECT_EQ(particle.position, deathPlace);
        EXPECT_EQ(particle.age, 0.0f);
        EXPECT_EQ(particle.size, 0.2f);
        const float speed = glm::length(particle.velocity);
        // Launch speeds lie between half of _speed and all of it, here 2 to 4.
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
    }

    // Moving the effect afterwards leaves the splash where it happened.
    effect.GetSceneObject().SetPosition(Vec3(0.0f));
    effect.SetStartColor(Rgba{0.0f, 0.0f, 1.0f, 1.0f});
    Frame();
    for (const Particle& particle : effect.Particles()) {
        // Only a single channel is compared because alpha changes as the particle fades.
        EXPECT_EQ(particle.color.r, blood.r) << "a new colour is for the next burst";
        EXPECT_GT(glm::length(particle.position - deathPlace), 0.0f);
        // The fastest particle covers 4 * 0.125 = 0.5 in one frame.
        EXPECT_LT(glm::length(particle.position - deathPlace), 4.0f * FRAME + 1e-4f);
    }
}

// One spread angle in degrees, the effect's rotation, and the world direction its up axis then
// points to. Turning by -90 degrees about z, for instance, takes up to +x.
struct SpreadCase {
    float spread;
    Vec3 eulerDegrees;
    Vec3 expectedAxis;
};

TEST_F(ParticleEffectTest, DirectionsStayWithinTheSpreadAroundTheEffectsUpAxis) {
    const SpreadCase cases[] = {
        {0.0f, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)},
        {45.0f, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)},
        {45.0f, Vec3(0.0f, 0.0f, -90.0f), Vec3(1.0f, 0.0f, 0.0f)},
        {180.0f, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)},
    };
    for (const SpreadCase& test : cases) {
        ParticleEffect& effect = Spawn(R"("_count": 200, "_spread": )" + std::to_string(test.spread));
        // Must come before the frame, as the burst takes its axis from the rotation at that
        // moment.
        effect.GetSceneObject().SetRotation(Math::FromEulerDegrees(test.eulerDegrees));
        Frame();
        float widest = 0.0f;
        for (const Particle& particle : effect.Particles()) {
            const float cosine = glm::dot(glm::normalize(particle.velocity), test.expectedAxis);
            // Rounding can push the cosine of two nearly parallel unit vectors just past 1, where
            // acos gives NaN.
            widest = std::max(widest, glm::degrees(std::acos(Math::Clamp(cosine, -1.0f, 1.0f))));
        }
        EXPECT_LE(widest, test.spread + 0.1f) << "spread " << test.spread;
        // A spread of 0 has no width to fill. At 45 degrees the widest of the 200 particles must
        // lie between 36 and 45.1.
        if (test.spread > 0.0f) {
            EXPECT_GT(widest, test.spread * 0.8f) << "the burst uses its whole spread, " << test.spread;
        }
    }
}

TEST_F(ParticleEffectTest, ParticlesFallFadeAndDieAtTheEndOfTheirLifetime) {
    ParticleEffect& effect =
        Spawn(R"("_count": 5, "_lifetime": 0.5, "_gravity": 10, "_startColor": [1, 0, 0, 0.8])");
    Frame();
    // A copy, not a reference, because the next frame changes the particles in place.
    const Particle before = effect.Particles()[0];
    Frame();
    const Particle after = effect.Particles()[0];
    EXPECT_EQ(after.age, FRAME);
    // One frame of gravity takes 10 * 0.125 = 1.25 off the upward speed.
    EXPECT_FLOAT_EQ(after.velocity.y, before.velocity.y - 10.0f * FRAME);
    EXPECT_FLOAT_EQ(after.position.x, before.position.x + before.velocity.x * FRAME);
    // Alpha falls in a straight line from its start value: 0.8 * (1 - 0.125 / 0.5) = 0.6.
    EXPECT_FLOAT_EQ(after.color.a, 0.8f * (1.0f - FRAME / 0.5f));
    EXPECT_EQ(after.color.r, 1.0f);

    Frame();
    Frame();
    EXPECT_EQ(effect.Particles().size(), 5u) << "aged 0.375 s of 0.5";
    // Age reaches 0.5 exactly, so a particle dies on reaching its lifetime, not only after passing
    // it.
    Frame();
    EXPECT_TRUE(effect.Particles().empty()) << "aged 0.5 s";
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, LandingParticlesStopAtTheirSpawnHeight) {
    for (const bool land : {true, false}) {
        // The 10 s lifetime far outlasts the 12 frames of 1.5 s, so the particles are still there
        // to be measured.
        ParticleEffect& effect = Spawn(std::string(R"("_count": 50, "_lifetime": 10, "_gravity": 20, )") +
                                       R"("_landOnSpawnPlane": )" + (land ? "true" : "false"));
        effect.GetSceneObject().SetPosition(Vec3(0.0f, 0.01f, 0.0f));
        for (int frame = 0; frame < 12; ++frame) {
            Frame();
        }
        // Starts above the spawn height, so that the minimum comes from the particles.
        float lowest = 1.0f;
        for (const Particle& particle : effect.Particles()) {
            lowest = std::min(lowest, particle.position.y);
        }
        if (land) {
            // Exact equality: a landed particle is set onto the plane, not left a little below it.
            EXPECT_EQ(lowest, 0.01f);
            EXPECT_EQ(effect.Particles()[0].velocity, Vec3(0.0f)) << "a landed particle lies still";
        } else {
            EXPECT_LT(lowest, 0.0f) << "without landing they fall through";
        }
    }
}

TEST_F(ParticleEffectTest, StopAndDeactivationClearTheBurstAndEnablingPlaysAgain) {
    ParticleEffect& effect = Spawn(R"("_count": 8)");
    Frame();
    effect.Stop();
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsPlaying());
    // A frame after Stop shows that no burst was left waiting for the update.
    Frame();
    EXPECT_TRUE(effect.Particles().empty()) << "a stopped effect throws nothing";

    effect.Play();
    Frame();
    EXPECT_EQ(effect.Particles().size(), 8u);
    effect.GetSceneObject().SetActive(false);
    EXPECT_FALSE(effect.IsPlaying()) << "an effect put back in its pool keeps nothing";
    // Activating the object plays the effect again without a call to Play, since _playOnEnable is
    // left at its default; the effect below turns it off.
    effect.GetSceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(effect.Particles().size(), 8u);

    ParticleEffect& manual = Spawn(R"("_count": 8, "_playOnEnable": false)");
    Frame();
    EXPECT_FALSE(manual.IsPlaying());
    manual.Play();
    Frame();
    EXPECT_EQ(manual.Particles().size(), 8u);
}

TEST_F(ParticleEffectTest, ReplayingAndSimulatingReuseTheSameStorage) {
    ParticleEffect& effect = Spawn(R"("_count": 300, "_lifetime": 0.5)");
    Frame();
    // Taken after the first burst, once the storage exists. The pointer shows that the buffer is
    // never replaced, which equal capacities alone would not.
    const Particle* storage = effect.Particles().data();
    const std::size_t capacity = effect.Capacity();
    ASSERT_EQ(capacity, 300u);
    for (int use = 0; use < 40; ++use) {
        // One cycle of a pooled kill effect: taken, played out, put back.
        effect.GetSceneObject().SetActive(true);
        // Three frames do not reach the 0.5 s lifetime, so both the replay and the deactivation
        // below meet particles still in flight.
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
        }
        if (use % 3 == 0) {
            effect.Play();  // played again while particles still fly
            Frame();
        }
        EXPECT_EQ(effect.Capacity(), capacity);
        EXPECT_EQ(effect.Particles().data(), storage);
        effect.GetSceneObject().SetActive(false);
    }
}

TEST_F(ParticleEffectTest, TheSameSeedThrowsTheSameBurst) {
    // The second call spawns another effect while the first is still in the scene. The earlier one
    // must draw nothing more, or the second burst would differ.
    auto burst = [this] {
        Random::Seed(99);
        ParticleEffect& effect = Spawn(R"("_count": 6)");
        Frame();
        std::vector<Vec3> velocities;
        for (const Particle& particle : effect.Particles()) {
            velocities.push_back(particle.velocity);
        }
        return velocities;
    };
    EXPECT_EQ(burst(), burst());
}

TEST_F(ParticleEffectTest, ParticlesReadLateAreExactlyThoseReadEveryFrame) {
    // The same burst twice, once read after every frame and once only now and then: the flights must
    // match to the bit, with odd frame times, landing and fading, and both must end on the same frame.
    ParticleEffect& effect = Spawn(R"("_count": 9, "_speed": 5, "_lifetime": 0.9, "_landOnSpawnPlane": true)");
    // The first frame only throws the burst. The other nine add up to 0.9013 s, just past the 0.9
    // s lifetime, so the burst is still alive at 0.7913 s and ends on the last frame.
    const float frames[] = {0.0137f, 0.0211f, 0.05f, 0.0333f, 0.1f, 0.0169f, 0.2f, 0.07f, 0.3f, 0.11f};
    auto play = [&](bool readEveryFrame) {
        std::vector<std::vector<Particle>> seen;
        std::vector<bool> playing;
        // Both runs replay the same effect, so the stream has to be set back before each Play.
        Random::Seed(11);
        effect.Play();
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            engine.RunFrame(frames[i]);
            playing.push_back(effect.IsPlaying());
            // Frames 2, 5 and 8 are the checkpoints that both runs record.
            if (readEveryFrame || i % 3 == 2) {
                // Calling Particles is what matters on the other frames: the read happens, but an
                // empty list is stored in place of its result.
                const std::span<const Particle> now = effect.Particles();
                seen.emplace_back(i % 3 == 2 ? std::vector<Particle>(now.begin(), now.end())
                                             : std::vector<Particle>{});
            }
        }
        // Drops those empty lists, so entry c is the same checkpoint in both runs.
        std::erase_if(seen, [](const std::vector<Particle>& s) { return s.empty(); });
        return std::make_pair(seen, playing);
    };
    const auto [everyFrame, playingEveryFrame] = play(true);
    const auto [late, playingLate] = play(false);
    // IsPlaying has to be right even on frames where nobody reads the particles.
    EXPECT_EQ(playingLate, playingEveryFrame);
    EXPECT_FALSE(playingLate.back()) << "the burst outlived its lifetime";
    ASSERT_EQ(late.size(), everyFrame.size());
    ASSERT_FALSE(late.empty());
    for (std::size_t c = 0; c < late.size(); ++c) {
        ASSERT_EQ(late[c].size(), everyFrame[c].size()) << "checkpoint " << c;
        for (std::size_t p = 0; p < late[c].size(); ++p) {
            EXPECT_EQ(late[c][p].position, everyFrame[c][p].position) << "checkpoint " << c;
            EXPECT_EQ(late[c][p].velocity, everyFrame[c][p].velocity) << "checkpoint " << c;
            EXPECT_EQ(late[c][p].color.a, everyFrame[c][p].color.a) << "checkpoint " << c;
            EXPECT_EQ(late[c][p].age, everyFrame[c][p].age) << "checkpoint " << c;
        }
    }
}

TEST_F(ParticleEffectTest, ABurstDrawsItsRandomNumbersAtItsFirstUpdateHoweverLateItIsRead) {
    // The game's random stream goes on from the same point whether or not anything reads the burst,
    // and the burst is the same whenever it is read.
    auto play = [this](bool readAtOnce) {
        Random::Seed(5);
        ParticleEffect& effect = Spawn(R"("_count": 7, "_spread": 40)");
        Frame();
        std::vector<Vec3> early;
        if (readAtOnce) {
            for (const Particle& particle : effect.Particles()) {
                early.push_back(particle.velocity);
            }
        }
        // Drawn after the frame but, in the unread run, before the first read. Had the burst put
        // off its draws until then, this number would be one of its own and differ between the
        // runs.
        const float next = Random::Value();
        std::vector<Vec3> velocities;
        for (const Particle& particle : effect.Particles()) {
            velocities.push_back(particle.velocity);
        }
        if (readAtOnce) {
            // Neither a second read nor the draw in between may alter the burst.
            EXPECT_EQ(early, velocities);
        }
        return std::make_pair(next, velocities);
    };
    const auto [nextRead, burstRead] = play(true);
    const auto [nextUnread, burstUnread] = play(false);
    EXPECT_EQ(nextUnread, nextRead);
    EXPECT_EQ(burstUnread, burstRead);
    // Two bursts with all velocities zero would also compare equal; this rules that out.
    for (const Vec3& velocity : burstRead) {
        EXPECT_GT(glm::length(velocity), 0.0f);
    }
}

}  // namespace
}  // namespace tw
