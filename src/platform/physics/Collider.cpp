#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tw {

Collider::~Collider() {
    // A collider freed without its disable call (a hierarchy dropped outside a scene) still leaves.
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

const WorldShape& Collider::CurrentShape() const {
    const std::uint64_t stamp = GetSceneObject().WorldStamp();
    if (stamp != _shapeStamp) {
        _shape = Shape();
        _bounds = _shape.Bounds();
        _shapeStamp = stamp;
    }
    return _shape;
}

const Aabb& Collider::CurrentBounds() const {
    CurrentShape();
    return _bounds;
}

float Collider::Stretch(const SceneObject* object) {
    float stretch = 1.0f;
    for (; object != nullptr; object = object->Parent()) {
        const Vec3 scale = glm::abs(object->LocalScale());
        stretch *= std::max({scale.x, scale.y, scale.z});
    }
    return stretch;
}

void Collider::LooseSphere(const Mat4& parentToWorld, float parentStretch, Vec3& center,
                           float& radius) const {
    // Turning keeps lengths and a scale stretches them by its largest component at most, so the
    // shape lies within its reach times the product of those components, level by level up the
    // hierarchy. The margin covers the rounding of the two ways of working out where the object is.
    const SceneObject& object = GetSceneObject();
    const Vec3 scale = glm::abs(object.LocalScale());
    const float stretch = parentStretch * std::max({scale.x, scale.y, scale.z});
    center = Vec3(parentToWorld * Vec4(object.LocalPosition(), 1.0f));
    const float far = std::max({std::abs(center.x), std::abs(center.y), std::abs(center.z)});
    if (_looseReach < 0.0f) {
        _looseReach = glm::length(_center) + Reach();
    }
    radius = _looseReach * stretch * 1.001f + 1e-3f + 1e-5f * far;
}

void Collider::WorldFrame(Vec3 (&axes)[3], Vec3& center, Vec3& scale) const {
    // Straight from the matrix: its columns are the scaled axes, which is all a shape needs.
    const SceneObject& object = GetSceneObject();
    const Mat4& toWorld = object.LocalToWorld();
    center = Vec3(toWorld * Vec4(_center, 1.0f));
    const Vec3 units[3] = {Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(toWorld[i]);
        scale[i] = glm::length(column);
        axes[i] = scale[i] > 1e-12f ? column / scale[i] : object.Rotation() * units[i];  // a zero scale
    }
}

WorldShape BoxCollider::Shape() const {
    Vec3 axes[3];
    Vec3 center;
    Vec3 scale;
    WorldFrame(axes, center, scale);
    return WorldShape::Box(center, axes, 0.5f * _size * scale);
}

float BoxCollider::Reach() const {
    // Along the sum of the half sizes: a scale that is not even under a turn can skew the box.
    return 0.5f * (std::abs(_size.x) + std::abs(_size.y) + std::abs(_size.z));
}

WorldShape SphereCollider::Shape() const {
    Vec3 axes[3];
    Vec3 center;
    Vec3 scale;
    WorldFrame(axes, center, scale);
    return WorldShape::Sphere(center, std::abs(_radius) * std::max({scale.x, scale.y, scale.z}));
}

float SphereCollider::Reach() const {
    return std::abs(_radius);
}

WorldShape CapsuleCollider::Shape() const {
    Vec3 axes[3];
    Vec3 center;
    Vec3 scale;
    WorldFrame(axes, center, scale);
    const float radius = std::abs(_radius) * std::max(scale.x, scale.z);
    const float halfSegment = std::max(0.5f * std::abs(_height) * scale.y - radius, 0.0f);
    return WorldShape::Capsule(center - axes[1] * halfSegment, center + axes[1] * halfSegment, radius);
}

}  // namespace tw

namespace tw {

float CapsuleCollider::Reach() const {
    return std::max(0.5f * std::abs(_height), std::abs(_radius));
}

}  // namespace tw
