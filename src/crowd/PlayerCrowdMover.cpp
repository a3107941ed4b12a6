/*
 * Moves the player's men by pulling them towards a moving point, the leash. Game events drive it:
 * a level load picks the crowd and puts the leash on it, clicks and fights switch running on and
 * off, and drags shift the leash sideways. While running, an update advances the leash first, then
 * the men, then the count label, so both chase the leash's new place. Men go through a four-lane
 * path, with a one-man version for leftovers and odd cases; the two must keep giving the same
 * result.
 */
#include "crowd/PlayerCrowdMover.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "crowd/ValuesCounter.h"
#include "level/Level.h"
#include "platform/math/Math4.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tw {

Crowd* PlayerCrowdMover::PlayerCrowd() const {
    return _playerCrowd.Get();
}

// The one list of event and handler pairs. Initialize and DeInitialize both walk it with their own
// action, so a handler added here is subscribed and unsubscribed alike.
template <class Subscription>
void PlayerCrowdMover::ForEachSubscription(const Subscription& change) {
    change(GameEvents::OnDrag, &PlayerCrowdMover::MoveLeashX);
    change(GameEvents::OnLevelLoad, &PlayerCrowdMover::GetLevelData);
    change(GameEvents::OnLevelStartClick, &PlayerCrowdMover::RunTheCrowd);
    change(GameEvents::OnCrowdFightStart, &PlayerCrowdMover::SetCrowdFightMode);
    change(GameEvents::OnBossFightStart, &PlayerCrowdMover::SetCrowdFightMode);
    // The end of a boss fight has no entry in this list, so after one the mover stays stopped
    // until a start click or the end of a crowd fight sets it running again.
    change(GameEvents::OnCrowdFightEnd, &PlayerCrowdMover::RunTheCrowd);
    change(GameEvents::OnFinishAchieved, &PlayerCrowdMover::StopTheCrowd);
    change(GameEvents::OnGameLoose, &PlayerCrowdMover::ReInit);
    change(GameEvents::OnGameUpdate, &PlayerCrowdMover::OnUpdate);
}

void PlayerCrowdMover::Initialize(float crowdSpeed, float manSpeed, float manRotSpeed, const GameData&) {
    _crowdSpeed = crowdSpeed;
    _manSpeed = manSpeed;
    _manRotSpeed = manRotSpeed;
    _roadHalfWidth = ROAD_HALF_WIDTH;
    ForEachSubscription([this](auto& event, auto method) { event.Subscribe(this, method); });
}

void PlayerCrowdMover::DeInitialize() {
    _isStopped = true;
    ForEachSubscription([this](auto& event, auto method) { event.Unsubscribe(this, method); });
}

// Starting the leash at the crowd's own position makes the first targets the men's slots around
// that crowd. The stop flag is left as it is; running begins with RunTheCrowd.
void PlayerCrowdMover::GetLevelData(Level& level) {
    _playerCrowd = level.PlayerCrowd();
    if (Crowd* crowd = _playerCrowd.Get()) {
        _leashPos = crowd->WorldPos();
    }
}

void PlayerCrowdMover::RunTheCrowd() {
    _isStopped = false;
    if (Crowd* crowd = _playerCrowd.Get()) {
        crowd->SetAnimation(AnimationType::Run);
    }
}

void PlayerCrowdMover::SetCrowdFightMode() {
    _isStopped = true;
    if (Crowd* crowd = _playerCrowd.Get()) {
        crowd->SetAnimation(AnimationType::Fight);
    }
}

void PlayerCrowdMover::StopTheCrowd() {
    _isStopped = true;
}

// With no crowd held, OnUpdate returns early until GetLevelData supplies the next one.
void PlayerCrowdMover::ReInit() {
    _playerCrowd = nullptr;
    _isStopped = true;
    _leashPos = Vec3(0.0f);
}

// A drag counts as a share of the screen width, so it steers alike at different resolutions. On a
// 1080-pixel-wide screen a 270-pixel drag gives 270 / 1080 * 4 = 1 m; from x = 2.5 that would
// reach 3.5 and is clamped to 2.8. The stop flag is not checked, so the leash also shifts while
// the crowd stands.
void PlayerCrowdMover::MoveLeashX(Vec2 dragDirection) {
    const float x =
        _leashPos.x + (dragDirection.x / static_cast<float>(Screen::Width())) * ValuesCounter::ROAD_WIDTH;
    _leashPos.x = std::clamp(x, -_roadHalfWidth, _roadHalfWidth);
}

void PlayerCrowdMover::OnUpdate(float deltaTime) {
    // MoveMen and UpdateLabelPositioning use the crowd without a check of their own and rely on
    // this one.
    if (_isStopped || !_playerCrowd) {
        return;
    }
    MoveLeashZ(_crowdSpeed * deltaTime);
    MoveMen(_manSpeed * deltaTime);
    UpdateLabelPositioning(_crowdSpeed * deltaTime);
}

void PlayerCrowdMover::MoveLeashZ(float deltaSpeed) {
    _leashPos.z += deltaSpeed;
}

/// The world pose of the object that a crowd's men stand under, read once for all of them rather
/// than once per man. Each man's world pose is worked out from it exactly as his own object works it
/// out; a man at the root of the scene is read and posed through his object.
class PlayerCrowdMover::ParentFrame {
public:
    // Must run for a man before his pose is read or set here, since the cached matrices belong to
    // the last parent followed. A row of men under one parent costs a single read.
    void Follow(const SceneObject& object) {
        const SceneObject* parent = object.Parent();
        if (parent == nullptr || parent == _parent) {
            return;  // moving the men leaves the pose of what they stand under alone
        }
        _parent = parent;
        _toWorld = parent->LocalToWorld();
        _toLocal = parent->WorldToLocal();
        _rotation = parent->Rotation();
    }
    Vec3 Position(const SceneObject& object) const {
        return object.Parent() == nullptr ? object.Position()
                                          : Vec3(_toWorld * Vec4(object.LocalPosition(), 1.0f));
    }
    Quat Rotation(const SceneObject& object) const {
        return object.Parent() == nullptr ? object.Rotation()
                                          : glm::normalize(_rotation * object.LocalRotation());
    }
    void SetPose(SceneObject& object, const Vec3& position, const Quat& rotation) const {
        if (object.Parent() == nullptr) {
            object.SetPose(position, rotation);
            return;
        }
        // Undoes what Position and Rotation do. The conjugate of a unit quaternion is its inverse,
        // so it turns the world rotation back into a local one; normalising stops rounding errors
        // from building up over many updates.
        object.SetLocalPose(Vec3(_toLocal * Vec4(position, 1.0f)),
                            glm::normalize(glm::conjugate(_rotation) * rotation));
    }

    const Mat4& ToWorld() const { return _toWorld; }
    const Mat4& ToLocal() const { return _toLocal; }
    const Quat& WorldRotation() const { return _rotation; }

private:
    const SceneObject* _parent = nullptr;
    Mat4 _toWorld{1.0f};
    Mat4 _toLocal{1.0f};
    Quat _rotation = Math::Identity();
};

void PlayerCrowdMover::MoveMen(float deltaSpeed) {
    // This is a share of the remaining way, not a distance: at speed 5 and a 0.02 s tick t is 0.1,
    // so a man 2 m from his target moves 0.2 m. He slows down as he gets near, and the clamp at 1
    // keeps a long tick from carrying him past it.
    const float t = std::clamp(deltaSpeed, 0.0f, 1.0f);
    // The man speed is already inside deltaSpeed, so changing it also changes how fast the men
    // turn.
    const float turn = std::clamp(_manRotSpeed * deltaSpeed, 0.0f, 1.0f);
    const std::vector<Man*>& men = _playerCrowd->Men();
    ParentFrame frame;
    std::size_t next = 0;
    // Ten men make two batches of four, and the loop below takes the last two.
    for (; next + 4 <= men.size(); next += 4) {
        MoveFourMen(frame, &men[next], t, turn);
    }
    for (; next < men.size(); ++next) {
        MoveMan(frame, *men[next], t, turn);
    }
}

void PlayerCrowdMover::MoveMan(ParentFrame& frame, Man& man, float t, float turn) const {
    SceneObject& object = man.GetSceneObject();
    frame.Follow(object);
    const Vec3 position = frame.Position(object);
    const Vec3 d = _leashPos + man.TargetLocalPos() - position;
    const float length = std::sqrt(Math::SqrMagnitude(d));
    // A man who stands on his target has a length near zero; the zero vector avoids dividing by
    // it.
    const Vec3 direction = length > 0.00001f ? d / length : Vec3(0.0f);
    frame.SetPose(object, position + t * d,
                  Math::Nlerp(frame.Rotation(object), Math::LookRotation(direction), turn));
}

void PlayerCrowdMover::MoveFourMen(ParentFrame& frame, Man* const* men, float t, float turn) const {
    SceneObject* objects[4];
    for (int lane = 0; lane < 4; ++lane) {
        objects[lane] = &men[lane]->GetSceneObject();
    }
    frame.Follow(*objects[0]);
    const SceneObject* parent = objects[0]->Parent();
    // One parent frame serves the four lanes, so the men must share a parent that exists.
    // Otherwise MoveMan takes them one by one and follows each man's own parent.
    if (parent == nullptr || objects[1]->Parent() != parent || objects[2]->Parent() != parent ||
        objects[3]->Parent() != parent) {
        for (int lane = 0; lane < 4; ++lane) {
            MoveMan(frame, *men[lane], t, turn);
        }
        return;
    }
    // Each lane does what MoveMan does for its man; a lane that MoveMan would send down a rare branch
    // is done again by MoveMan itself.
    const auto lanes = [&](const auto& read) { return Lanes(read(0), read(1), read(2), read(3)); };
    const Vec3x4 local{lanes([&](int i) { return objects[i]->LocalPosition().x; }),
                       lanes([&](int i) { return objects[i]->LocalPosition().y; }),
                       lanes([&](int i) { return objects[i]->LocalPosition().z; })};
    const Vec3x4 target{lanes([&](int i) { return _leashPos.x + men[i]->TargetLocalPos().x; }),
                        lanes([&](int i) { return _leashPos.y + men[i]->TargetLocalPos().y; }),
                        lanes([&](int i) { return _leashPos.z + men[i]->TargetLocalPos().z; })};
    const Quatx4 localRotation{lanes([&](int i) { return objects[i]->LocalRotation().w; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().x; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().y; }),
                               lanes([&](int i) { return objects[i]->LocalRotation().z; })};

    const Vec3x4 position = Math::TransformPoints(frame.ToWorld(), local);
    const Vec3x4 d{target.x - position.x, target.y - position.y, target.z - position.z};
    const Float4 length = Sqrt(Math::SqrMagnitude(d));
    // The threshold must stay equal to the one in MoveMan. The divisions below run in all four
    // lanes, even where the length is 0, and Select then swaps those results for zero.
    const Mask4 moves = length > Splat(0.00001f);
    const Float4 zero = Splat(0.0f);
    const Vec3x4 direction{Select(moves, d.x / length, zero), Select(moves, d.y / length, zero),
                           Select(moves, d.z / length, zero)};
    Mask4 rare{};  // no lane yet
    const Quatx4 look = Math::LookRotationUp(direction, rare);
    const Quatx4 facing = Math::Normalize(Math::Multiply(frame.WorldRotation(), localRotation), rare);
    const Quatx4 turned = Math::Nlerp(facing, look, turn, rare);
    const Float4 step = Splat(t);
    const Vec3x4 moved{position.x + step * d.x, position.y + step * d.y, position.z + step * d.z};
    const Vec3x4 newLocal = Math::TransformPoints(frame.ToLocal(), moved);
    const Quatx4 newRotation =
        Math::Normalize(Math::Multiply(glm::conjugate(frame.WorldRotation()), turned), rare);

    const Math::Vec3Lanes positions = Math::StoreLanes(newLocal);
    const Math::QuatLanes rotations = Math::StoreLanes(newRotation);
    const int rareLanes = LaneBits(rare);
    for (int lane = 0; lane < 4; ++lane) {
        // This man's object has not been written yet, so MoveMan starts from the pose the lanes
        // read and he is moved once, not twice.
        if ((rareLanes & (1 << lane)) != 0) {
            MoveMan(frame, *men[lane], t, turn);
        } else {
            objects[lane]->SetLocalPose(positions[lane], rotations[lane]);
        }
    }
}

void PlayerCrowdMover::UpdateLabelPositioning(float deltaSpeed) {
    MenCountLabel* label = _playerCrowd->GetMenCountLabel();
    if (label == nullptr) {
        return;
    }
    const float t = std::clamp(deltaSpeed, 0.0f, 1.0f);
    SceneObject& object = label->GetSceneObject();
    const Vec3 p = object.Position();
    // The target borrows the label's own height, so y stays put. With t = 0.1, a label at z = 10
    // and a leash at z = 12 give z = 10.2.
    object.SetPosition(p + t * (Vec3(_leashPos.x, p.y, _leashPos.z) - p));
}

}  // namespace tw
