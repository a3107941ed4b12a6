#pragma once
// Animation clips: key-framed local poses of named bones (child objects of an animator's object),
// with a length in seconds and timed events that call operations by name.

#include "platform/animation/RotationArc.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class SceneObject;

/// Where a time falls among the keys of a channel.
struct KeyPlace {
    std::size_t key = 0;  // the key held, or the earlier of the two blended
    float weight = 0.0f;  // of the way from `key` to the next one, 0 to 1; 0 when a key is held
    bool between = false;
};

/// The keys of one channel of a bone: times in seconds, strictly increasing, one value per time.
template <class V>
struct KeyChannel {
    std::vector<float> times;
    std::vector<V> values;

    bool Empty() const { return times.empty(); }
    /// The value at `place` among these keys: linear between keys, the key's value on one.
    V At(const KeyPlace& place) const;
    /// The value at `time`: linear between keys, the first or last key's value outside them.
    V Sample(float time) const;
};

/// The rotation keys of a bone, joined by the arcs between neighbours.
struct RotationChannel {
    KeyChannel<Quat> keys;
    std::vector<RotationArc> arcs;  // arcs[i] runs from key i to key i + 1

    bool Empty() const { return keys.Empty(); }
    /// Works out the arcs; once the keys are all in.
    void JoinKeys();
    /// The rotation at `place` among these keys: along the shorter arc between keys at a steady
    /// angular speed, the key's rotation on one.
    Quat At(const KeyPlace& place) const;
    /// The same, given the weights the arc there has at `place` (see RotationArc::WeightsAt).
    Quat At(const KeyPlace& place, const ArcWeights& weights) const;
    Quat Sample(float time) const;
};

/// The channels of one bone. A channel without keys leaves that part of the bone's pose alone.
struct ClipTrack {
    std::string path;  // '/'-separated below the animator's object; "" is that object itself
    KeyChannel<Vec3> position;
    RotationChannel rotation;  // keyed as Euler degrees, turned into rotations once at load
    KeyChannel<Vec3> scale;
};

/// A moment of a clip at which the animator calls a named operation of the behaviours on its object.
struct ClipEvent {
    float time = 0.0f;
    std::string operation;
};

/// Every track of a clip sampled at one clip time.
struct ClipPose {
    float clipTime = 0.0f;
    std::vector<Vec3> positions;  // per track; unused where the track has no such channel
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
};

/// A clip: shared, read-only data loaded from a JSON file, sampled by any number of animators.
///
///     {"name": "Run", "length": 0.6, "loop": true,
///      "tracks": [{"path": "LegL", "rotation": [[t, x, y, z], ...], "position": [[t, x, y, z], ...],
///                  "scale": [[t, x, y, z], ...]}],
///      "events": [{"time": 0.2, "operation": "StartKillProcess"}]}
///
/// Rotation keys are Euler degrees (roll about z, then pitch about x, then yaw about y, as everywhere
/// in the game) and interpolate along the shorter arc, so neighbouring keys must be less than half a
/// turn apart: a full spin takes at least three keys. Key and event times lie within [0, length].
/// "name" defaults to the file's stem and "loop" to false.
class AnimationClip : public std::enable_shared_from_this<AnimationClip> {
public:
    /// Reads a clip from its JSON description; null, with the problems in `errors`, on a bad one.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& file,
                                                   LoadErrors& errors, std::string defaultName = "");

    const std::string& Name() const { return _name; }
    /// Seconds.
    float Length() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<ClipTrack>& Tracks() const { return _tracks; }
    /// In time order.
    const std::vector<ClipEvent>& Events() const { return _events; }

    /// The time within the clip of a playing time in seconds: wrapped into [0, length) when the clip
    /// loops, clamped into [0, length] when it does not.
    float ClipTime(double playingTime) const;
    /// Poses `bone` as track `track` has it at `clipTime` (seconds within the clip).
    void ApplyTrack(std::size_t track, float clipTime, SceneObject& bone) const;
    /// Every track at `clipTime`. The last few times asked for are kept, so the men of a crowd who
    /// play the clip in step share one sampling. Valid until the next call.
    const ClipPose& PoseAt(float clipTime) const;
    /// Poses `bone` as track `track` of `pose` (one PoseAt made) has it.
    void ApplyTrack(std::size_t track, const ClipPose& pose, SceneObject& bone) const;
    /// Poses each bone as its track of `pose` has it: `bones` holds one per track, null where there
    /// is none.
    void ApplyPose(const ClipPose& pose, SceneObject* const* bones) const;

private:
    static constexpr std::size_t KEPT_POSES = 4;

    /// Which of the clip's distinct lists of key times each channel of a track is keyed at.
    struct TrackTimes {
        std::uint32_t position = 0;
        std::uint32_t rotation = 0;
        std::uint32_t scale = 0;
    };

    AnimationClip() = default;
    /// Notes the key times of every channel, so that channels keyed alike share one look-up.
    void ShareKeyTimes();
    std::uint32_t KeyTimesIndex(const std::vector<float>& times);
    void Sample(float clipTime, ClipPose& pose) const;

    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<ClipTrack> _tracks;
    std::vector<ClipEvent> _events;
    std::vector<std::vector<float>> _keyTimes;  // distinct
    std::vector<TrackTimes> _trackTimes;
    // Sampling is pure, so keeping its results changes nothing that a reader can see.
    mutable ClipPose _keptPoses[KEPT_POSES];
    mutable std::size_t _keptCount = 0;
    mutable std::size_t _nextKept = 0;
    mutable std::vector<KeyPlace> _places;     // per list of key times, while a pose is sampled
    mutable std::vector<ArcWeights> _weights;  // per track, while a pose is sampled
};

template <>
struct AssetLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(AssetDatabase& assets, const std::filesystem::path& file,
                                               const std::string& assetPath, LoadErrors& errors);
};

}  // namespace tw
