/*
 * Reads a clip from JSON into tracks of keys and samples them into bone poses. FromJson checks the
 * data, joins the rotation keys into arcs and shares equal lists of key times, so a clip it
 * returns is ready to sample. ClipTime maps a playing time into the clip, PoseAt finds or works
 * out the pose there, and ApplyPose writes it to the bones; one ApplyTrack overload samples a
 * single bone directly instead. PoseAt and Sample write to buffers kept by the clip, so although
 * they are const, two threads must not call them on one clip at once.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/AnimationJson.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tw {

/* SAMPLING */

namespace {

/// Where `time` falls among key times `times` (strictly increasing): between two keys, or on the
/// first or last key outside them. A time that is not a number holds the first key.
KeyPlace PlaceAmong(const std::vector<float>& times, float time) {
    // Negated on purpose: every comparison with a NaN is false, so a NaN ends up here as well. The
    // list must not be empty, because its first element is read.
    if (!(time > times.front())) {
        return {};
    }
    // Past this test a key after `time` surely exists, so the index counted below stays inside the
    // list.
    if (time >= times.back()) {
        return {times.size() - 1};
    }
    // The keys at or before `time`, counted without a branch: men at random times make every branch
    // of a binary search a coin toss.
    std::size_t next = 0;
    for (const float keyTime : times) {
        next += keyTime <= time ? 1 : 0;
    }
    // With keys at 0, 0.5 and 2 and a time of 0.8, two keys are at or before it: next is 2,
    // previous is 1 and the weight is 0.3 / 1.5 = 0.2.
    const std::size_t previous = next - 1;
    return {previous, (time - times[previous]) / (times[next] - times[previous]), true};
}

}  // namespace

template <class V>
V KeyChannel<V>::At(const KeyPlace& place) const {
    // The place must come from this channel's own key times, as its index is not checked. A place
    // between two keys also reads the value after it.
    if (!place.between) {
        return values[place.key];
    }
    const V& from = values[place.key];
    return from + (values[place.key + 1] - from) * place.weight;
}

template <class V>
V KeyChannel<V>::Sample(float time) const {
    return At(PlaceAmong(times, time));
}

// The template's members are defined in this source file, so a channel of another value type needs
// its own instantiation here to link.
template struct KeyChannel<Vec3>;

// Arc i leads from key i to key i + 1, so n keys give n - 1 arcs and a place's key is also the
// index of its arc. It has to run again after the keys change, or At would blend along old or
// missing arcs. No key or a single key gives no arcs, and At then holds a key.
void RotationChannel::JoinKeys() {
    arcs.clear();
    for (std::size_t key = 1; key < keys.values.size(); ++key) {
        arcs.push_back(RotationArc::Between(keys.values[key - 1], keys.values[key]));
    }
}

Quat RotationChannel::At(const KeyPlace& place) const {
    return place.between ? arcs[place.key].At(place.weight) : keys.values[place.key];
}

Quat RotationChannel::At(const KeyPlace& place, const ArcWeights& weights) const {
    // On a key the weights are not looked at, so the caller may pass ones it never worked out.
    return place.between ? arcs[place.key].At(place.weight, weights) : keys.values[place.key];
}

Quat RotationChannel::Sample(float time) const {
    return At(PlaceAmong(keys.times, time));
}

// For a clip of 2 seconds, a playing time of 5 gives 1 when it loops and 2 when it does not. A
// looping clip at exactly 2 is back at 0. A negative time, a NaN or a clip without length gives 0,
// which also keeps a zero length away from fmod.
float AnimationClip::ClipTime(double playingTime) const {
    if (!(playingTime > 0.0) || _length <= 0.0f) {
        return 0.0f;
    }
    if (!_loop) {
        return playingTime >= _length ? _length : static_cast<float>(playingTime);
    }
    const double wrapped = std::fmod(playingTime, static_cast<double>(_length));
    // Rounding can land a hair below the length; that is the start of the next loop. An endless
    // playing time has no place in the loop: it starts it.
    return !(wrapped < _length) ? 0.0f : static_cast<float>(wrapped);
}

void AnimationClip::ApplyTrack(std::size_t track, float clipTime, SceneObject& bone) const {
    const ClipTrack& channels = _tracks[track];
    const bool moves = !channels.position.Empty();
    const bool turns = !channels.rotation.Empty();
    // A channel without keys leaves that part of the bone's pose as it was; nothing is reset to a
    // default.
    if (moves && turns) {
        bone.SetLocalPose(channels.position.Sample(clipTime), channels.rotation.Sample(clipTime));
    } else if (moves) {
        bone.SetLocalPosition(channels.position.Sample(clipTime));
    } else if (turns) {
        bone.SetLocalRotation(channels.rotation.Sample(clipTime));
    }
    if (!channels.scale.Empty()) {
        bone.SetLocalScale(channels.scale.Sample(clipTime));
    }
}

// Keeps the last few poses in a ring, so bones or characters at the same clip time share one
// sampling. Times are compared exactly, so a time that differs in the last bit is sampled anew.
// The returned reference shows this pose only until KEPT_POSES further new times have been asked
// for, when its slot is overwritten; use it at once and do not store it.
const ClipPose& AnimationClip::PoseAt(float clipTime) const {
    for (std::size_t i = 0; i < _keptCount; ++i) {
        if (_keptPoses[i].clipTime == clipTime) {
            return _keptPoses[i];
        }
    }
    // The oldest kept pose makes way.
    ClipPose& pose = _keptPoses[_nextKept];
    _nextKept = (_nextKept + 1) % KEPT_POSES;
    // The index returning to 0 means that every slot is filled. With four slots the count would
    // run 1, 2, 3, 4 and then stay at 4, so the search above never looks at a slot that holds no
    // pose.
    _keptCount = std::max(_keptCount, _nextKept == 0 ? KEPT_POSES : _nextKept);
    Sample(clipTime, pose);
    return pose;
}

// Stores each distinct list of key times once and notes, for each track, which list each channel
// uses. Ten bones turning on the same keys then need one search per sampling instead of ten. It
// must run after the last change to the tracks, because Sample reads _trackTimes by track index
// and takes the key places from the shared lists.
void AnimationClip::ShareKeyTimes() {
    _keyTimes.clear();
    _trackTimes.clear();
    for (const ClipTrack& track : _tracks) {
        _trackTimes.push_back(TrackTimes{KeyTimesIndex(track.position.times),
                                         KeyTimesIndex(track.rotation.keys.times),
                                         KeyTimesIndex(track.scale.times)});
    }
}

std::uint32_t AnimationClip::KeyTimesIndex(const std::vector<float>& times) {
    // An empty channel is never sampled; any index does.
    if (times.empty()) {
        return 0;
    }
    // Two lists are shared only when all their times are equal. The search is linear, but it runs
    // only while the indices are being built, not at each sampling.
    const auto found = std::find(_keyTimes.begin(), _keyTimes.end(), times);
    if (found != _keyTimes.end()) {
        return static_cast<std::uint32_t>(found - _keyTimes.begin());
    }
    _keyTimes.push_back(times);
    return static_cast<std::uint32_t>(_keyTimes.size() - 1);
}

// Flattened, so that each blended rotation goes straight into the pose: returned from a call, it
// comes back in two halves through memory and is read whole, which stalls longer than the blend takes.
[[gnu::flatten]] void AnimationClip::Sample(float clipTime, ClipPose& pose) const {
    pose.clipTime = clipTime;
    // The slot may hold an older pose, and a channel without keys leaves its entry untouched. Such
    // entries are never applied, because ApplyTrack tests the same channels before it reads the
    // pose.
    pose.positions.resize(_tracks.size());
    pose.rotations.resize(_tracks.size());
    pose.scales.resize(_tracks.size());
    // One place for each distinct list of key times, not for each track. The buffer belongs to the
    // clip, so later samplings can reuse its memory.
    _places.resize(_keyTimes.size());
    for (std::size_t i = 0; i < _keyTimes.size(); ++i) {
        _places[i] = PlaceAmong(_keyTimes[i], clipTime);
    }
    // Every sine first, then every blend: the sine is a call into the library, and calls in between
    // would keep the processor from working on several blends at once.
    _weights.resize(_tracks.size());
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        const RotationChannel& rotation = _tracks[track].rotation;
        if (!rotation.Empty()) {
            const KeyPlace& place = _places[_trackTimes[track].rotation];
            // Only a place between two keys on an arc that is not straight gets new weights. The
            // other tracks keep an old entry in _weights, which is still handed to At in the loop
            // below.
            if (place.between && !rotation.arcs[place.key].straight) {
                _weights[track] = rotation.arcs[place.key].WeightsAt(place.weight);
            }
        }
    }
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        const ClipTrack& channels = _tracks[track];
        const TrackTimes& times = _trackTimes[track];
        if (!channels.position.Empty()) {
            pose.positions[track] = channels.position.At(_places[times.position]);
        }
        if (!channels.rotation.Empty()) {
            pose.rotations[track] = channels.rotation.At(_places[times.rotation], _weights[track]);
        }
        if (!channels.scale.Empty()) {
            pose.scales[track] = channels.scale.At(_places[times.scale]);
        }
    }
}

// `bones` must have one entry for each track, in track order, and null where there is no bone to
// move. The pose must come from this same clip, since both are read by track index.
void AnimationClip::ApplyPose(const ClipPose& pose, SceneObject* const* bones) const {
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        if (bones[track] != nullptr) {
            ApplyTrack(track, pose, *bones[track]);
        }
    }
}

// Takes the values from a sampled pose instead of the keys. It has to choose by the same empty
// channels as Sample does, or it would write entries that Sample never filled.
void AnimationClip::ApplyTrack(std::size_t track, const ClipPose& pose, SceneObject& bone) const {
    const ClipTrack& channels = _tracks[track];
    const bool moves = !channels.position.Empty();
    const bool turns = !channels.rotation.Empty();
    if (moves && turns) {
        bone.SetLocalPose(pose.positions[track], pose.rotations[track]);
    } else if (moves) {
        bone.SetLocalPosition(pose.positions[track]);
    } else if (turns) {
        bone.SetLocalRotation(pose.rotations[track]);
    }
    if (!channels.scale.Empty()) {
        bone.SetLocalScale(pose.scales[track]);
    }
}

/* LOADING */

namespace {

/// Reads the clip's parts in order, noting every problem, so that one load reports them all.
class ClipReader {
public:
    explicit ClipReader(DecodeContext& context) : _context(context) {}

    /// Reads [[t, x, y, z], ...]; `toValue` turns the three numbers into the channel's value.
    template <class V, class ToValue>
    void ReadChannel(const Json& keys, float length, KeyChannel<V>& channel, const std::string& path,
                     const ToValue& toValue) {
        if (!keys.is_array() || keys.empty()) {
            _context.Fail(path, "a non-empty array of keys [time, x, y, z]");
            return;
        }
        // A bad key is left out and the reading goes on. The channel may end up short or empty,
        // but FromJson hands out no clip once a problem has been noted.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            float key[4];
            if (!AnimationJson::ReadNumbers(keys[i], key, 4, _context, at, "a key [time, x, y, z]")) {
                continue;
            }
            if (key[0] < 0.0f || key[0] > length) {
                _context.Fail(at + "/0", "a key time within the clip's length [0, " + Number(length) + "]");
                continue;
            }
            // PlaceAmong uses the number of keys at or before a time as an index, which only works
            // when they are in order. With times 0, 0.5, 0.5 the third key is reported, and the
            // comparison goes on from the last accepted one.
            if (!channel.times.empty() && key[0] <= channel.times.back()) {
                _context.Fail(at + "/0",
                              "key times in increasing order (after " + Number(channel.times.back()) + ")");
                continue;
            }
            channel.times.push_back(key[0]);
            channel.values.push_back(toValue(Vec3(key[1], key[2], key[3])));
        }
    }

    void ReadTrack(const Json& json, float length, std::vector<ClipTrack>& tracks,
                   std::set<std::string>& paths, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "a track {\"path\": ..., \"rotation\"/\"position\"/\"scale\": [keys]}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"path", "rotation", "position", "scale"}, _context, path);
        ClipTrack track;
        if (!AnimationJson::ReadRequiredString(json, "path", track.path, _context, path)) {
            return;
        }
        // The set is shared by all tracks of the clip, and insert reports false for a path it
        // already holds. Two tracks on one bone would overwrite each other's values.
        if (!paths.insert(track.path).second) {
            _context.Fail(path + "/path", "one track per bone, but \"" + track.path + "\" has another");
            return;
        }
        const auto asIs = [](const Vec3& v) { return v; };
        if (json.contains("position")) {
            ReadChannel(json["position"], length, track.position, path + "/position", asIs);
        }
        if (json.contains("rotation")) {
            ReadChannel(json["rotation"], length, track.rotation.keys, path + "/rotation",
                        [](const Vec3& degrees) { return Math::FromEulerDegrees(degrees); });
            // Needs the complete list of keys, so it comes after ReadChannel, and it copes with a
            // list left empty by errors.
            track.rotation.JoinKeys();
        }
        if (json.contains("scale")) {
            ReadChannel(json["scale"], length, track.scale, path + "/scale", asIs);
        }
        if (!json.contains("position") && !json.contains("rotation") && !json.contains("scale")) {
            _context.Fail(path, "at least one of rotation, position or scale");
        }
        tracks.push_back(std::move(track));
    }

    void ReadEvent(const Json& json, float length, std::vector<ClipEvent>& events, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "an event {\"time\": seconds, \"operation\": name}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"time", "operation"}, _context, path);
        ClipEvent event;
        // Starts outside the valid range, so that an event without a time fails the range test
        // below and is reported there.
        event.time = -1.0f;
        if (json.contains("time")) {
            Codec<float>::Decode(event.time, json["time"], _context, path + "/time");
        }
        if (event.time < 0.0f || event.time > length) {
            _context.Fail(path + "/time",
                          "an event time within the clip's length [0, " + Number(length) + "]");
        }
        // The test for an empty name runs only when the name could be read, so a missing name is
        // not reported a second time as an empty one.
        if (AnimationJson::ReadRequiredString(json, "operation", event.operation, _context, path) &&
            event.operation.empty()) {
            _context.Fail(path + "/operation", "the name of an operation");
        }
        events.push_back(std::move(event));
    }

private:
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        // to_string writes six decimals, so 1.5 arrives as "1.500000" and becomes "1.5", and 2
        // goes through "2." to "2". The decimal point stops the trimming, which is why 10 keeps
        // its zero.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    DecodeContext& _context;
};

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, const std::string& file,
                                                       LoadErrors& errors, std::string defaultName) {
    DecodeContext context = AnimationJson::NewContext(nullptr, errors, file);
    // `errors` may already hold problems from earlier files, so the end of this method compares
    // counts instead of asking for an empty list.
    const std::size_t errorsBefore = errors.Size();
    if (!json.is_object()) {
        context.Fail("", "a clip {\"length\": seconds, \"tracks\": [...]}");
        return nullptr;
    }
    AnimationJson::RejectUnknownKeys(json, {"name", "length", "loop", "tracks", "events"}, context, "");
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    clip->_name = std::move(defaultName);
    if (json.contains("name")) {
        Codec<std::string>::Decode(clip->_name, json["name"], context, "/name");
    }
    if (json.contains("loop")) {
        Codec<bool>::Decode(clip->_loop, json["loop"], context, "/loop");
    }
    clip->_length = -1.0f;
    if (json.contains("length")) {
        Codec<float>::Decode(clip->_length, json["length"], context, "/length");
    }
    // A missing length keeps the -1 and is caught here too. Reading stops at this point, because
    // the times of keys and events are checked against the length. Zero is allowed, and then only
    // time 0 is valid.
    if (clip->_length < 0.0f) {
        context.Fail("/length", "the clip's length in seconds, zero or more");
        return nullptr;
    }

    ClipReader reader(context);
    if (json.contains("tracks")) {
        const Json& tracks = json["tracks"];
        if (!tracks.is_array()) {
            context.Fail("/tracks", "an array of tracks");
        } else {
            // Lives as long as the loop over the tracks, so a path is compared with those of all
            // tracks before it.
            std::set<std::string> paths;
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                reader.ReadTrack(tracks[i], clip->_length, clip->_tracks, paths,
                                 "/tracks/" + std::to_string(i));
            }
        }
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        if (!events.is_array()) {
            context.Fail("/events", "an array of events");
        } else {
            // Read in file order, which the stable sort below keeps for events at the same time.
            for (std::size_t i = 0; i < events.size(); ++i) {
                reader.ReadEvent(events[i], clip->_length, clip->_events, "/events/" + std::to_string(i));
            }
            // Designers list events in any order; the animator walks them in time order.
            std::stable_sort(clip->_events.begin(), clip->_events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
    }
    // One problem anywhere drops the whole clip, so a clip that is returned has only ordered keys
    // within its length.
    if (errors.Size() != errorsBefore) {
        return nullptr;
    }
    clip->ShareKeyTimes();
    return clip;
}

std::shared_ptr<AnimationClip> AssetLoader<AnimationClip>::Load(AssetDatabase& assets,
                                                                const std::filesystem::path&,
                                                                const std::string& assetPath,
                                                                LoadErrors& errors) {
    std::optional<Json> json = assets.ReadJson(assetPath, errors);
    if (!json) {
        return nullptr;
    }
    // A clip that gives no name of its own takes the file's: "anims/run.json" becomes "run".
    return AnimationClip::FromJson(*json, assetPath, errors,
                                   std::filesystem::path(assetPath).stem().string());
}

}  // namespace tw
