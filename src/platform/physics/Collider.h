#pragma once
// Colliders: the box, sphere and capsule volumes that physics sees on scene objects.

#include "platform/math/Math.h"
#include "platform/physics/Shapes.h"
#include "platform/scene/Behaviour.h"

#include <cstddef>
#include <cstdint>

namespace tw {

class PhysicsWorld;
class TypeRegistry;

/// The volume of a scene object that physics sees: a solid collider, which blocks character
/// controllers and is reported to triggers, or a trigger, which reports what enters and leaves it.
///
/// A collider takes part while it is active and enabled: it joins the current engine's physics world
/// when enabled and leaves it when disabled, deactivated or destroyed. Its shape follows the object's
/// world position, rotation and scale at every step.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    /// The middle of the shape, in the object's own space.
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) {
        _center = center;
        ForgetShape();
    }

    /// The shape where the object stands now, worked out afresh.
    virtual WorldShape Shape() const = 0;
    /// The same shape, kept from the last time it was asked for while neither the object's world
    /// pose nor the collider's settings have changed since (a standing man is not measured again).
    const WorldShape& CurrentShape() const;
    /// The bounds of CurrentShape(), kept with it.
    const Aabb& CurrentBounds() const;
    /// A sphere about the object's world position that holds the shape however the object turns: found
    /// without the shape, to tell the colliders far from every trigger cheaply. It takes the world
    /// matrix of the object's parent (identity at the root) and Stretch() of the parent (1 at the
    /// root), which the men of one crowd share.
    void LooseSphere(const Mat4& parentToWorld, float parentStretch, Vec3& center, float& radius) const;
    /// The product of the largest scale components of the object and every object above it.
    static float Stretch(const SceneObject* object);
    /// Whether the collider is in a physics world now.
    bool IsInWorld() const { return _world != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The object's world transform as unit axes, the world position of `_center` and a scale per axis.
    void WorldFrame(Vec3 (&axes)[3], Vec3& center, Vec3& scale) const;
    /// How far the shape reaches from `_center` in the object's own space, scale one.
    virtual float Reach() const = 0;
    /// The settings changed: the kept shape is worked out again when next asked for.
    void ForgetShape() {
        _shapeStamp = 0;
        _looseReach = -1.0f;
    }

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    // What every physics step reads of every collider comes first, beside the behaviour's own flags.
    bool _isTrigger = false;
    mutable float _looseReach = -1.0f;  // from the object's origin at scale one; below 0 until worked out
    PhysicsWorld* _world = nullptr;     // the world this collider is in, while it is
    std::size_t _worldIndex = 0;        // its place in that world's list
    std::uint32_t _sweepRank = 0;       // its place in that world's last sweep order, a hint for the next
    Vec3 _center{0.0f};
    // The kept shape and the world stamp of the object it was made at (stamps are never 0 and never
    // repeat, so a clone, which copies these, works its own out).
    mutable std::uint64_t _shapeStamp = 0;
    mutable WorldShape _shape;
    mutable Aabb _bounds;
};

/// A box collider: `_size` along the object's local axes, scaled with the object.
class BoxCollider final : public Collider {
public:
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) {
        _size = size;
        ForgetShape();
    }

    WorldShape Shape() const override;

protected:
    float Reach() const override;

private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    Vec3 _size{1.0f};
};

/// A sphere collider of `_radius`, scaled by the largest of the object's three scale components.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ForgetShape();
    }

    WorldShape Shape() const override;

protected:
    float Reach() const override;

private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    float _radius = 0.5f;
};

/// A capsule collider along the object's local y: `_height` end to end, caps included, scaled by the y
/// scale; `_radius` scaled by the larger of the x and z scales. A capsule shorter than its two caps is a
/// sphere.
class CapsuleCollider final : public Collider {
public:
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

    WorldShape Shape() const override;

protected:
    float Reach() const override;

private:
    friend void RegisterPhysicsTypes(TypeRegistry& registry);

    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace tw
