#pragma once
// Makes the player's crowd run and steer.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class Crowd;
class GameData;
class Level;
class Man;

/// Keeps the leash: a world point that runs along the road at the crowd speed and moves sideways
/// with the player's drags, kept on the road. Every tick each man of the player's crowd is drawn
/// towards the leash plus his slot and turned towards where he goes, and the count label glides
/// after the leash. The crowd's own object never moves.
class PlayerCrowdMover final : public Behaviour {
public:
    /// The road is centred on x = 0; the leash never leaves it.
    static constexpr float ROAD_HALF_WIDTH = 2.8f;

    void Initialize(float crowdSpeed, float manSpeed, float manRotSpeed, const GameData& gameData);
    void DeInitialize();

    void MoveLeashX(Vec2 dragDirection);

    const Vec3& LeashPos() const { return _leashPos; }
    bool IsStopped() const { return _isStopped; }
    Crowd* PlayerCrowd() const;

private:
    void GetLevelData(Level& level);
    void RunTheCrowd();
    void SetCrowdFightMode();
    void StopTheCrowd();
    void ReInit();
    void OnUpdate(float deltaTime);
    void MoveLeashZ(float deltaSpeed);
    class ParentFrame;
    void MoveMen(float deltaSpeed);
    void MoveMan(ParentFrame& frame, Man& man, float t, float turn) const;
    /// Four men at once, each exactly as MoveMan moves him.
    void MoveFourMen(ParentFrame& frame, Man* const* men, float t, float turn) const;
    void UpdateLabelPositioning(float deltaSpeed);
    template <class Subscription>
    void ForEachSubscription(const Subscription& change);

    Ref<Crowd> _playerCrowd;
    Vec3 _leashPos{0.0f};
    float _crowdSpeed = 0.0f;
    float _manSpeed = 0.0f;
    float _manRotSpeed = 0.0f;
    float _roadHalfWidth = 0.0f;
    bool _isStopped = true;
};

}  // namespace tw
