#pragma once
// The character controller: a kinematic capsule that walks among solid colliders.

#include "platform/physics/Collider.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tw {

class CharacterController;

/// Which sides of the capsule touched something during a move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

/// One collider that a move ran into.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // the collider hit
    Vec3 point{0.0f};              // on its surface
    Vec3 normal{0.0f};             // of its surface there, unit, towards the controller
    Vec3 moveDirection{0.0f};      // of the whole move, unit
    float moveLength = 0.0f;       // of the whole move
};

/// A kinematic capsule that moves its object by displacements: it slides along the solid colliders it
/// runs into, steps up ledges no higher than `_stepOffset`, knows whether it stands on something and
/// reports every collider it ran into.
///
/// The capsule (`_radius`, `_height` end to end, around `_center`) stays upright along world +y whatever
/// the object's rotation, as a walking character does. It is itself a solid collider, so triggers see
/// it; it is never a trigger and never collides with colliders on its own object or below it. A surface
/// holds the controller up when its normal is within 45 degrees of up, or when it is the edge of a step
/// (a box edge, or a rounded bump) no higher than the step offset above the feet; a steeper flat face is
/// a wall, whatever its height. The controller is grounded when such a surface lies within `_skinWidth`
/// of it after a move. Moves are taken in slices of half the radius at most, so that no collider is
/// passed through at walking or falling speeds.
class CharacterController final : public Collider {
public:
    using HitListener = std::function<void(const ControllerHit&)>;
    using ListenerId = std::uint32_t;

    static constexpr float MIN_GROUND_NORMAL_Y = 0.7071f;  // 45 degrees

    /* MOVING */
    /// Moves by `displacement` (world metres), resolving collisions; the hits go to the listeners once
    /// the object has reached its new place. A controller that is not active and enabled, or a
    /// displacement that is not finite, moves nothing (with a warning); in an engine without a physics
    /// world it moves freely and is never grounded.
    CollisionFlags Move(const Vec3& displacement);
    bool IsGrounded() const { return _isGrounded; }
    CollisionFlags LastCollisionFlags() const { return _collisionFlags; }
    /// The normal of the ground under the controller after the last move; zero when not grounded.
    const Vec3& GroundNormal() const { return _groundNormal; }

    /* HITS */
    /// Calls `listener` with each collider hit by a move, once per collider and move, in the order they
    /// were hit. With an `owner`, the listener is dropped once that behaviour is destroyed.
    ListenerId AddHitListener(HitListener listener, const Behaviour* owner = nullptr);
    void RemoveHitListener(ListenerId id);

    /* SHAPE */
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ForgetShape();
    }
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        ForgetShape();
    }
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset) { _stepOffset = stepOffset; }
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skinWidth) { _skinWidth = skinWidth; }

    WorldShape Shape() const override;

protected:
    float Reach() const override;

private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    struct Hit;  // a collider run into during a move, reported once the move is done
    struct Listener {
        ListenerId id;
        HitListener call;
        Ref<Behaviour> owner;
        bool hasOwner;
    };

    /// The capsule's centre, half the length of its inner segment and its radius, in the world.
    void WorldCapsule(Vec3& center, float& halfSegment, float& radius) const;
    void NotifyHits(const std::vector<Hit>& hits, const Vec3& displacement);

    float _radius = 0.5f;
    float _height = 2.0f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.02f;

    bool _isGrounded = false;
    CollisionFlags _collisionFlags = CollisionFlags::None;
    Vec3 _groundNormal{0.0f};
    bool _warnedInactive = false;
    std::vector<Listener> _listeners;
    ListenerId _nextListenerId = 1;
};

}  // namespace tw
