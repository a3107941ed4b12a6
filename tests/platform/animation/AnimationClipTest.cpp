/*
 * Loads animation clips from JSON and checks their parsing, sampling, time mapping and load
 * errors. Sampling is tested on bare scene objects addressed by track index, so no animator or
 * bone lookup takes part. A clip time reaches a bone either straight through ApplyTrack or through
 * a pose from PoseAt that many bones can share, and both routes must agree exactly. ClipTime
 * covers the step before that: it turns a playing time, which may be negative, past the end or not
 * a number, into a time inside the clip.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

// The angle is twice the arccosine of the dot product; a dot of about 0.924 gives 45 degrees. The
// absolute value treats a quaternion and its negative as the same rotation, and the cap at 1 stops
// a slightly larger rounded value from making acos return NaN.
float DegreesBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class AnimationClipTest : public ::testing::Test {
protected:
    // For files that should load: a reported error fails the test. The bad files go to the asset
    // loader directly, because their errors are what is examined.
    std::shared_ptr<const AnimationClip> Load(const std::string& path) {
        LoadErrors errors;
        std::shared_ptr<const AnimationClip> clip = engine.Assets().Load<AnimationClip>(path, errors);
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        return clip;
    }

    Engine engine{THRONGWAY_TEST_DATA_DIR};
};

TEST_F(AnimationClipTest, ReadsItsSettingsAndKeepsEventsInTimeOrder) {
    std::shared_ptr<const AnimationClip> swing = Load("animation/clips/swing.json");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->Name(), "Swing");
    EXPECT_FLOAT_EQ(swing->Length(), 1.0f);
    EXPECT_TRUE(swing->IsLooping());
    ASSERT_EQ(swing->Tracks().size(), 2u);
    EXPECT_EQ(swing->Tracks()[1].path, "Arm/Hand");
    ASSERT_EQ(swing->Events().size(), 2u);
    EXPECT_EQ(swing->Events()[0].operation, "StartKillProcess") << "listed second, but earlier";
    EXPECT_FLOAT_EQ(swing->Events()[0].time, 0.25f);

    std::shared_ptr<const AnimationClip> wave = Load("animation/clips/wave.json");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Name(), "wave") << "an unnamed clip takes its file's name";
    EXPECT_FALSE(wave->IsLooping());
    // Comparing shared pointers compares addresses, so this proves that the same clip object came
    // back, not an equal copy.
    EXPECT_EQ(Load("animation/clips/wave.json"), wave) << "loaded once, shared";
}

TEST_F(AnimationClipTest, InterpolatesBetweenKeysHoldsOutsideThemAndLeavesUnkeyedChannelsAlone) {
    // wave: Arm pitches 0 -> 90 degrees between 0.5 s and 1.5 s, and scales 1 -> 2 over its 2 s.
    std::shared_ptr<const AnimationClip> wave = Load("animation/clips/wave.json");
    ASSERT_NE(wave, nullptr);
    // Each channel follows its own keys. At 0.5 s the pitch is still held at 0 while the scale has
    // reached 1 + 0.5 / 2 = 1.25; at 1 s the pitch is half of 90 and the scale 1.5.
    struct Case {
        float time;
        float pitch;
        float scale;
    };
    // A time that is not a number holds the first keys, never a read outside them.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},   {0.5f, 0.0f, 1.25f}, {1.0f, 45.0f, 1.5f},
        {1.5f, 90.0f, 1.75f}, {2.0f, 90.0f, 2.0f}, {std::nanf(""), 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SceneObject bone("Arm");
        // A position other than zero, so that a clip resetting a channel it has no keys for would
        // be noticed.
        bone.SetLocalPosition({1.0f, 2.0f, 3.0f});
        wave->ApplyTrack(0, c.time, bone);
        EXPECT_LT(DegreesBetween(bone.LocalRotation(), Math::FromEulerDegrees({c.pitch, 0.0f, 0.0f})), 0.01f)
            << "at " << c.time;
        EXPECT_NEAR(bone.LocalScale().y, c.scale, 1e-5f) << "at " << c.time;
        EXPECT_EQ(bone.LocalPosition(), Vec3(1.0f, 2.0f, 3.0f)) << "the clip has no position keys";
    }

    // A quarter of the way through a 90-degree swing is a quarter of the angle: the speed is steady.
    std::shared_ptr<const AnimationClip> swing = Load("animation/clips/swing.json");
    SceneObject arm("Arm");
    // The arm reaches 90 degrees at 0.5 s, so 0.125 s is a quarter of the way and 22.5 degrees.
    // Blending the quaternions linearly and normalising would give about 21.6, well outside the
    // tolerance.
    swing->ApplyTrack(0, 0.125f, arm);
    EXPECT_NEAR(DegreesBetween(arm.LocalRotation(), Math::Identity()), 22.5f, 0.01f);
}

TEST_F(AnimationClipTest, ASharedSamplingPosesBonesExactlyAsSamplingEachTrackDoes) {
    // Men on one clip ask for a few times over and over, more than are kept at once, interleaved.
    std::shared_ptr<const AnimationClip> swing = Load("animation/clips/swing.json");
    std::shared_ptr<const AnimationClip> wave = Load("animation/clips/wave.json");
    // Twelve requests for eight different times: 0.1 comes three times, 0.6 and 0.3 twice, with
    // others in between, so repeated requests are mixed with new ones.
    const float times[] = {0.1f, 0.6f, 0.1f, 0.3f, 0.9f, 0.45f, 0.7f, 0.1f, 0.6f, 0.0f, 1.0f, 0.3f};
    for (const AnimationClip* clip : {swing.get(), wave.get()}) {
        for (const float time : times) {
            const ClipPose& pose = clip->PoseAt(time);
            for (std::size_t track = 0; track < clip->Tracks().size(); ++track) {
                // Both bones start from the same position, so a channel without keys has to be
                // left alone by both routes for the comparison to hold.
                SceneObject alone("Bone");
                SceneObject shared("Bone");
                alone.SetLocalPosition({1.0f, 2.0f, 3.0f});
                shared.SetLocalPosition({1.0f, 2.0f, 3.0f});
                clip->ApplyTrack(track, time, alone);
                clip->ApplyTrack(track, pose, shared);
                // Compared without a tolerance: the shared pose may not differ from direct
                // sampling even by rounding.
                EXPECT_EQ(shared.LocalPosition(), alone.LocalPosition()) << clip->Name() << " at " << time;
                EXPECT_EQ(shared.LocalRotation(), alone.LocalRotation()) << clip->Name() << " at " << time;
                EXPECT_EQ(shared.LocalScale(), alone.LocalScale()) << clip->Name() << " at " << time;
            }
        }
    }
}

TEST_F(AnimationClipTest, PlayingTimeWrapsForLoopingClipsAndClampsForOthers) {
    std::shared_ptr<const AnimationClip> swing = Load("animation/clips/swing.json");  // 1 s, loops
    std::shared_ptr<const AnimationClip> wave = Load("animation/clips/wave.json");    // 2 s, once
    struct Case {
        const AnimationClip* clip;
        double playing;
        float clipTime;
    };
    // On the 1 s loop 3.25 leaves 0.25, while 7.5 on the 2 s clip stops at 2. Infinity has no
    // remainder to wrap to, so the loop gives 0 and the other clip its end. NaN gives 0 for both.
    const Case cases[] = {
        {swing.get(), 0.25, 0.25f},   {swing.get(), 3.25, 0.25f},    {swing.get(), 2.0, 0.0f},
        {swing.get(), -1.0, 0.0f},    {wave.get(), 1.0, 1.0f},       {wave.get(), 7.5, 2.0f},
        {wave.get(), -1.0, 0.0f},     {swing.get(), INFINITY, 0.0f}, {swing.get(), NAN, 0.0f},
        {wave.get(), INFINITY, 2.0f}, {wave.get(), NAN, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.clip->ClipTime(c.playing), c.clipTime, 1e-6f) << c.clip->Name() << " at " << c.playing;
    }
}

// `jsonPath` must match exactly, while `expected` need only occur somewhere in the error's text,
// so the wording around it is free to change.
struct BadFile {
    const char* file;
    const char* jsonPath;
    const char* expected;
};

TEST_F(AnimationClipTest, BadFilesFailWithTheJsonPathAndWhatWasExpected) {
    const BadFile cases[] = {
        {"clip_not_object", "/", "a clip"},
        {"clip_no_length", "/length", "zero or more"},
        {"clip_negative_length", "/length", "zero or more"},
        {"clip_tracks_not_array", "/tracks", "an array of tracks"},
        {"clip_unknown_key", "/tracks/0/rotaton", "one of path, rotation, position, scale"},
        {"clip_no_channel", "/tracks/0", "at least one of rotation, position or scale"},
        {"clip_no_path", "/tracks/0/path", "required"},
        {"clip_key_shape", "/tracks/0/position/0", "a key [time, x, y, z]"},
        {"clip_unsorted", "/tracks/0/rotation/1/0", "increasing order"},
        {"clip_key_beyond", "/tracks/0/scale/1/0", "within the clip's length [0, 1]"},
        {"clip_duplicate_track", "/tracks/1/path", "one track per bone"},
        {"clip_event_time", "/events/0/time", "within the clip's length"},
        {"clip_event_operation", "/events/0/operation", "required"},
    };
    for (const BadFile& bad : cases) {
        const std::string file = std::string("animation/bad/") + bad.file + ".json";
        LoadErrors errors;
        EXPECT_EQ(engine.Assets().Load<AnimationClip>(file, errors), nullptr) << file;
        ASSERT_FALSE(errors.Empty()) << file;
        // Only the first error is compared; a file may report more after it.
        const LoadError& first = errors.All().front();
        EXPECT_EQ(first.file, file);
        EXPECT_EQ(first.jsonPath, bad.jsonPath) << file;
        EXPECT_NE(first.expected.find(bad.expected), std::string::npos) << file << ": " << first.expected;
    }
}

}  // namespace
}  // namespace tw
