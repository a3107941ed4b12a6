/*
 * Poses bones from the shipped clips and compares them, bit for bit, with a plain reference that
 * blends the clip's keys afresh. The fixture loads the clips under the data directory before each
 * test. One test applies single tracks to loose bones, both through a whole pose and by time
 * alone. The other builds a man with the bones a clip keys and plays the clip through an animator.
 * Both end in ExpectPosedAsKeys, which looks only at channels that have keys.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

// Posing keeps work that glm would redo on every blend; every bone of every shipped clip must still
// come out bit for bit as glm blends the keys, or a replay and a screenshot drift.

/// A channel sampled as glm has it, straight from the keys.
template <class V, class Blend>
V FromKeys(const KeyChannel<V>& channel, float time, const Blend& blend) {
    // The two end checks also make the search below sound: past them, time lies strictly between
    // the first and last key, so there is a key on either side. The channel must not be empty,
    // since front() is read at once.
    if (time <= channel.times.front()) {
        return channel.values.front();
    }
    if (time >= channel.times.back()) {
        return channel.values.back();
    }
    // Finds the first key later than time. With keys at 0, 1 and 3, time 2 gives next = 2 and t =
    // 0.5, while time 1 gives next = 2 and t = 0, the start of the later segment. The key before
    // is at or below time and the next is above it, so the division is never by zero, even where
    // two keys share a time.
    const std::size_t next =
        std::upper_bound(channel.times.begin(), channel.times.end(), time) - channel.times.begin();
    const float t = (time - channel.times[next - 1]) / (channel.times[next] - channel.times[next - 1]);
    return blend(channel.values[next - 1], channel.values[next], t);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    // The form matters as well as the value: a * (1 - t) + b * t is equal on paper but rounds
    // differently, and the comparison is of bits.
    return a + (b - a) * t;
}
Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

template <class V>
void ExpectSameBits(const V& got, const V& expected, const std::string& where) {
    for (int i = 0; i < V::length(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(expected[i]))
            << where << ", component " << i;
    }
}

/// Expects `bone` posed as `track` has it at `clipTime`, in every channel the track keys.
void ExpectPosedAsKeys(const SceneObject& bone, const ClipTrack& track, float clipTime,
                       const std::string& where) {
    // A channel without keys is skipped because FromKeys needs at least one, and the track says
    // nothing of what the bone should hold there.
    if (!track.rotation.Empty()) {
        ExpectSameBits(bone.LocalRotation(), FromKeys(track.rotation.keys, clipTime, Slerp), where);
    }
    if (!track.position.Empty()) {
        ExpectSameBits(bone.LocalPosition(), FromKeys(track.position, clipTime, Lerp), where);
    }
    if (!track.scale.Empty()) {
        ExpectSameBits(bone.LocalScale(), FromKeys(track.scale, clipTime, Lerp), where);
    }
}

class ShippedPoseTest : public ::testing::Test {
protected:
    /// The bone at a '/'-separated path below `man`, made with whatever lies on the way.
    SceneObject& BoneAt(SceneObject& man, const std::string& path) {
        SceneObject* bone = &man;
        // For "A/B" the first pass takes "A" and moves start to 2; the second finds no slash, so
        // end is the size, 3, the name is "B" and start becomes 4, which ends the loop. An empty
        // path gives the man himself.
        for (std::size_t start = 0; !path.empty() && start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            SceneObject* child = bone->FindChild(name);
            // A child already there is reused, so tracks whose paths share a parent hang below the
            // same bone, whichever comes first.
            bone = child != nullptr ? child : &engine.ActiveScene().CreateObject(name, bone);
            start = end + 1;
        }
        return *bone;
    }

    void SetUp() override {
        const std::filesystem::path root = THRONGWAY_DEFAULT_DATA_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "clips")) {
            if (!entry.is_regular_file()) {
                continue;
            }
            // The path is made relative to the data root, and generic_string keeps its slashes
            // forward on every platform.
            const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
            LoadErrors errors;
            std::shared_ptr<const AnimationClip> clip = engine.Assets().Load<AnimationClip>(path, errors);
            ASSERT_NE(clip, nullptr) << path << ": " << errors.Describe();
            clips.push_back(clip);
        }
        // Both tests loop over the clips, so with none loaded they would pass without checking a
        // thing.
        ASSERT_GT(clips.size(), 10u) << "the shipped clips were not found";
    }

    /// Clip times spread over the clip and a little beyond, and every key time itself.
    std::vector<float> TimesFor(const AnimationClip& clip) {
        // Times before the start and past the end exercise the holding of the first and last key.
        std::uniform_real_distribution<float> anyTime(-0.1f, clip.Length() + 0.1f);
        std::vector<float> times;
        for (int i = 0; i < 200; ++i) {
            times.push_back(anyTime(random));
        }
        // Exact key times are where one segment hands over to the next, which random times would
        // hardly ever hit.
        for (const ClipTrack& track : clip.Tracks()) {
            times.insert(times.end(), track.rotation.keys.times.begin(), track.rotation.keys.times.end());
        }
        return times;
    }

    // Members are destroyed in reverse order, so the fixture lets go of its clips before the
    // engine that loaded them goes.
    Engine engine{THRONGWAY_DEFAULT_DATA_DIR};
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::mt19937 random{3};
};

TEST_F(ShippedPoseTest, AClipPosesEveryBoneBitForBitAsGlmBlendsTheKeys) {
    for (const auto& clip : clips) {
        for (const float time : TimesFor(*clip)) {
            const ClipPose& pose = clip->PoseAt(time);
            for (std::size_t i = 0; i < clip->Tracks().size(); ++i) {
                // New bones for each track and time, so a channel left unposed cannot pass on
                // values from an earlier round.
                SceneObject fromPose("Bone");
                SceneObject alone("Bone");
                clip->ApplyTrack(i, pose, fromPose);
                clip->ApplyTrack(i, time, alone);
                const std::string where =
                    clip->Name() + " " + clip->Tracks()[i].path + " at " + std::to_string(time);
                ExpectPosedAsKeys(fromPose, clip->Tracks()[i], time, where + " (a shared pose)");
                ExpectPosedAsKeys(alone, clip->Tracks()[i], time, where + " (one track)");
            }
        }
    }
}

TEST_F(ShippedPoseTest, AnAnimatorPosesAMansBonesBitForBitAsGlmBlendsTheKeys) {
    engine.SetFramesDrawn(true);
    LoadErrors errors;
    std::shared_ptr<const AnimatorController> graph =
        engine.Assets().Load<AnimatorController>("animation/unit_controller.json", errors);
    ASSERT_NE(graph, nullptr) << errors.Describe();
    std::uniform_real_distribution<float> anyPhase(0.0f, 1.0f);
    for (const auto& clip : clips) {
        // A man with a bone at every path the clip keys, on the men's controller, played the way
        // units play theirs.
        SceneObject& man = engine.ActiveScene().CreateObject("Man");
        // Filled in track order, so that bones[i] is the bone of Tracks()[i] in the checks below.
        std::vector<SceneObject*> bones;
        for (const ClipTrack& track : clip->Tracks()) {
            bones.push_back(&BoneAt(man, track.path));
        }
        Animator& animator = *man.AddBehaviour<Animator>();
        // Each clip gets its own table over the one shared graph, with the clip standing in for
        // "Action".
        std::shared_ptr<AnimatorOverrideController> table = AnimatorOverrideController::Over(graph);
        table->Set("Action", clip);
        animator.SetRuntimeController(table);
        for (int round = 0; round < 100; ++round) {
            const float phase = anyPhase(random);
            // The bones are checked straight after this call, with no frame stepped between, so
            // Play itself has to pose them.
            animator.Play("Action", 0, phase);
            // Phase is a fraction of the clip: 0.25 of a clip of length 2 hands 0.5 to ClipTime.
            // The cast makes the product a double, and the resulting time must match the
            // animator's exactly, since a slightly different one would blend to other bits.
            const float clipTime = clip->ClipTime(static_cast<double>(phase) * clip->Length());
            for (std::size_t i = 0; i < bones.size(); ++i) {
                ExpectPosedAsKeys(
                    *bones[i], clip->Tracks()[i], clipTime,
                    clip->Name() + " " + clip->Tracks()[i].path + " at " + std::to_string(clipTime));
            }
        }
    }
}

}  // namespace
}  // namespace tw
