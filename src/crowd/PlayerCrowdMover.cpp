#include "crowd/PlayerCrowdMover.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "crowd/ValuesCounter.h"
#include "level/Level.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tw {

Crowd* PlayerCrowdMover::PlayerCrowd() const { return _playerCrowd.Get(); }

template <class Subscription>
void PlayerCrowdMover::ForEachSubscription(const Subscription& change) {
    change(GameEvents::OnDrag, &PlayerCrowdMover::MoveLeashX);
    change(GameEvents::OnLevelLoad, &PlayerCrowdMover::GetLevelData);
    change(GameEvents::OnLevelStartClick, &PlayerCrowdMover::RunTheCrowd);
    change(GameEvents::OnCrowdFightStart, &PlayerCrowdMover::SetCrowdFightMode);
    change(GameEvents::OnBossFightStart, &PlayerCrowdMover::SetCrowdFightMode);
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

void PlayerCrowdMover::StopTheCrowd() { _isStopped = true; }

void PlayerCrowdMover::ReInit() {
    _playerCrowd = nullptr;
    _isStopped = true;
    _leashPos = Vec3(0.0f);
}

void PlayerCrowdMover::MoveLeashX(Vec2 dragDirection) {
    const float x = _leashPos.x + (dragDirection.x / static_cast<float>(Screen::Width())) * ValuesCounter::ROAD_WIDTH;
    _leashPos.x = std::clamp(x, -_roadHalfWidth, _roadHalfWidth);
}

void PlayerCrowdMover::OnUpdate(float deltaTime) {
    if (_isStopped || !_playerCrowd) {
        return;
    }
    MoveLeashZ(_crowdSpeed * deltaTime);
    MoveMen(_manSpeed * deltaTime);
    UpdateLabelPositioning(_crowdSpeed * deltaTime);
}

void PlayerCrowdMover::MoveLeashZ(float deltaSpeed) { _leashPos.z += deltaSpeed; }

namespace {

/// The world pose of the object that a crowd's men stand under, read once for all of them rather
/// than once per man. Each man's world pose is worked out from it exactly as his own object works it
/// out; a man at the root of the scene is read and posed through his object.
class ParentFrame {
public:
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
        object.SetLocalPose(Vec3(_toLocal * Vec4(position, 1.0f)),
                            glm::normalize(glm::conjugate(_rotation) * rotation));
    }

private:
    const SceneObject* _parent = nullptr;
    Mat4 _toWorld{1.0f};
    Mat4 _toLocal{1.0f};
    Quat _rotation = Math::Identity();
};

}  // namespace

void PlayerCrowdMover::MoveMen(float deltaSpeed) {
    const float t = std::clamp(deltaSpeed, 0.0f, 1.0f);
    const float turn = std::clamp(_manRotSpeed * deltaSpeed, 0.0f, 1.0f);
    ParentFrame frame;
    for (Man* man : _playerCrowd->Men()) {
        SceneObject& object = man->GetSceneObject();
        frame.Follow(object);
        const Vec3 position = frame.Position(object);
        const Vec3 d = _leashPos + man->TargetLocalPos() - position;
        const float length = std::sqrt(Math::SqrMagnitude(d));
        const Vec3 direction = length > 0.00001f ? d / length : Vec3(0.0f);
        frame.SetPose(object, position + t * d,
                      Math::Nlerp(frame.Rotation(object), Math::LookRotation(direction), turn));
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
    object.SetPosition(p + t * (Vec3(_leashPos.x, p.y, _leashPos.z) - p));
}

}  // namespace tw
