#include "platform/physics/CharacterController.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tw {

struct CharacterController::Hit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
};

namespace {

const Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float MIN_MOVE = 1e-6f;
constexpr float CONTACT_OFFSET = 1e-4f;  // the gap a push-out leaves, so the next test finds no contact
constexpr float PENETRATION_TOLERANCE = 1e-5f;
constexpr int MAX_SLICES = 256;
constexpr int MAX_PUSHES_PER_SLICE = 4;
constexpr int LIFT_SEARCH_STEPS = 16;
constexpr float MIN_SUPPORT_NORMAL_Y = 0.1f;
constexpr float MIN_SIDEWAYS_SHARE = 0.5f;  // a push-out sideways covers at most twice the depth
constexpr float STEP_GAIN = 1e-3f;          // how much farther the stepped path must get to be taken

enum class Pass { Up, Side, Down };

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The capsule and its surroundings during one move.
struct Sweep {
    const PhysicsWorld& world;
    const SceneObject& self;
    float halfSegment;
    float radius;
    float skinWidth;
    float stepOffset;
    float startFoot;  // the lowest point of the capsule when the move began
    std::vector<Collider*> candidates;
    std::vector<WorldShape> shapes;

    float Foot(const Vec3& center) const { return center.y - halfSegment - radius; }

    void Gather(const Vec3& center, float reach) {
        const Aabb bounds{center - Vec3(radius, halfSegment + radius, radius),
                          center + Vec3(radius, halfSegment + radius, radius)};
        world.FindSolids(bounds.Expanded(reach + skinWidth + CONTACT_OFFSET), &self, candidates);
        shapes.clear();
        for (const Collider* collider : candidates) {
            shapes.push_back(collider->CurrentShape());
        }
    }

    Contact ContactWith(const Vec3& center, std::size_t index) const {
        return RoundContact(center - UP * halfSegment, center + UP * halfSegment, radius, shapes[index]);
    }

    /// The contact that overlaps most, if any does.
    bool Deepest(const Vec3& center, Contact& deepest, std::size_t& index) const {
        bool found = false;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Contact contact = ContactWith(center, i);
            if (contact.separation < -PENETRATION_TOLERANCE &&
                (!found || contact.separation < deepest.separation)) {
                deepest = contact;
                index = i;
                found = true;
            }
        }
        return found;
    }

    /// How far straight up the capsule must go to clear collider `index` (by CONTACT_OFFSET). Lifting a
    /// capsule off a convex shape opens the gap steadily, so halving the search finds the least lift; it
    /// is looked for within how far this slice came down, which cleared the shape before the slice.
    float LiftClear(const Vec3& center, std::size_t index, const Contact& contact, float sliceDrop) const {
        const float linear = -contact.separation / std::max(contact.normal.y, MIN_SUPPORT_NORMAL_Y);
        float high = std::min(linear, sliceDrop - contact.separation);
        if (ContactWith(center + UP * high, index).separation < 0.0f) {
            high = linear;  // inside already before this slice: take the plain estimate
        }
        float low = 0.0f;
        for (int i = 0; i < LIFT_SEARCH_STEPS; ++i) {
            const float middle = 0.5f * (low + high);
            (ContactWith(center + UP * middle, index).separation >= 0.0f ? high : low) = middle;
        }
        return high + CONTACT_OFFSET;
    }

    /// Ground, or the edge of something low enough to step on. A flat face must be ground itself, or
    /// the rounded end of the capsule would stand on any steep slope it touches low enough.
    bool Supports(const Contact& contact, float foot) const {
        return contact.normal.y >= CharacterController::MIN_GROUND_NORMAL_Y ||
               (!contact.onFlatFace && contact.normal.y > MIN_SUPPORT_NORMAL_Y &&
                contact.point.y <= foot + stepOffset + CONTACT_OFFSET);
    }
};

template <class HitList>
void RecordHit(HitList& hits, Collider* collider, const Contact& contact) {
    for (const auto& hit : hits) {
        if (hit.collider.Get() == collider) {
            return;  // once per collider and move: the first contact tells where it was met
        }
    }
    hits.push_back({Ref<Collider>(collider), contact.point, contact.normal});
}

/// Moves the capsule centre by `displacement` in slices, pushing it out of what it runs into. Sideways,
/// what cannot hold the capsule up blocks like a wall (so the capsule's round end cannot ride up it);
/// downwards, anything that holds the capsule up stops it where it stands, without sliding it off
/// (`landedOn` gets the height of the highest such contact).
template <class HitList>
Vec3 Slide(Sweep& sweep, Vec3 center, const Vec3& displacement, Pass pass, HitList& hits, float* landedOn) {
    const float length = glm::length(displacement);
    if (length < MIN_MOVE) {
        return center;
    }
    sweep.Gather(center, length);
    const float maxSlice = std::max(0.5f * sweep.radius, 0.001f);
    Vec3 remaining = displacement;
    for (int slice = 0; slice < MAX_SLICES; ++slice) {
        const float left = glm::length(remaining);
        if (left < MIN_MOVE) {
            break;
        }
        // The last slice takes what is left: only a move of hundreds of radii at once can tunnel.
        const Vec3 step =
            left > maxSlice && slice + 1 < MAX_SLICES ? remaining * (maxSlice / left) : remaining;
        center += step;
        remaining -= step;
        for (int push = 0; push < MAX_PUSHES_PER_SLICE; ++push) {
            Contact contact;
            std::size_t index = 0;
            if (!sweep.Deepest(center, contact, index)) {
                break;
            }
            RecordHit(hits, sweep.candidates[index], contact);
            const bool supports = sweep.Supports(contact, sweep.startFoot);
            const float depth = -contact.separation + CONTACT_OFFSET;
            if (pass == Pass::Down && supports) {
                center.y += sweep.LiftClear(center, index, contact, -step.y);
                remaining = Vec3(0.0f);
                if (landedOn != nullptr) {
                    *landedOn = std::max(*landedOn, contact.point.y);
                }
                continue;
            }
            Vec3 blocking = contact.normal;
            const Vec3 flat = Math::NormalizedOrZero(Vec3(blocking.x, 0.0f, blocking.z));
            if (pass == Pass::Side && !supports && contact.normal.y >= 0.0f && glm::dot(flat, flat) > 0.0f) {
                // Out sideways only: a push along the slanted normal would lift the capsule a little every
                // time, and moves without gravity would climb anything that way.
                center += flat * (depth / std::max(glm::dot(contact.normal, flat), MIN_SIDEWAYS_SHARE));
                blocking = flat;
            } else {
                center += contact.normal * depth;
            }
            const float into = glm::dot(remaining, blocking);
            if (into < 0.0f) {
                remaining -= blocking * into;
            }
        }
    }
    return center;
}

}  // namespace

/* MOVING */

CollisionFlags CharacterController::Move(const Vec3& displacement) {
    if (!IsActiveAndEnabled()) {
        if (!_warnedInactive) {
            _warnedInactive = true;
            Log::Warning("CharacterController.Move called on a controller that is not active and enabled",
                         this);
        }
        return CollisionFlags::None;
    }
    if (!IsFinite(displacement)) {
        Log::Warning("CharacterController.Move ignores a displacement that is not finite", this);
        return _collisionFlags = CollisionFlags::None;
    }
    Vec3 start;
    float halfSegment = 0.0f;
    float radius = 0.0f;
    WorldCapsule(start, halfSegment, radius);
    SceneObject& object = GetSceneObject();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        object.SetPosition(object.Position() + displacement);
        _isGrounded = false;
        _groundNormal = Vec3(0.0f);
        return _collisionFlags = CollisionFlags::None;
    }

    const float stepOffset = std::max(_stepOffset, 0.0f);
    const float skinWidth = std::max(_skinWidth, CONTACT_OFFSET * 2.0f);
    Sweep sweep{*world, object, halfSegment, radius, skinWidth, stepOffset, start.y - halfSegment - radius,
                {},     {}};
    const Vec3 horizontal(displacement.x, 0.0f, displacement.z);
    std::vector<Hit> hits;
    Vec3 center = start;
    if (glm::length(horizontal) > MIN_MOVE) {
        center = Slide(sweep, start, horizontal, Pass::Side, hits, nullptr);
        if (stepOffset > 0.0f && _isGrounded) {
            // The same way one step higher, then down again: taken when it gets farther and lands on
            // something no higher than the step offset above the feet.
            std::vector<Hit> stepHits;
            const Vec3 raised = Slide(sweep, start, UP * stepOffset, Pass::Up, stepHits, nullptr);
            const float rise = raised.y - start.y;
            if (rise > MIN_MOVE) {
                const Vec3 across = Slide(sweep, raised, horizontal, Pass::Side, stepHits, nullptr);
                float landedOn = -INFINITY;
                const Vec3 lowered = Slide(sweep, across, -UP * rise, Pass::Down, stepHits, &landedOn);
                const bool farther =
                    HorizontalDistance(lowered, start) > HorizontalDistance(center, start) + STEP_GAIN;
                const bool landed = landedOn > -INFINITY;
                if (farther && landed && landedOn <= sweep.startFoot + stepOffset + CONTACT_OFFSET) {
                    center = lowered;
                    hits = std::move(stepHits);
                }
            }
        }
    }
    if (std::abs(displacement.y) > MIN_MOVE) {
        center = Slide(sweep, center, UP * displacement.y, displacement.y > 0.0f ? Pass::Up : Pass::Down,
                       hits, nullptr);
    }

    // Grounded: something holds the capsule up within the skin width where it ends.
    _isGrounded = false;
    _groundNormal = Vec3(0.0f);
    sweep.Gather(center, 0.0f);
    float nearest = INFINITY;
    for (std::size_t i = 0; i < sweep.shapes.size(); ++i) {
        const Contact contact = sweep.ContactWith(center, i);
        if (contact.separation <= skinWidth && contact.separation < nearest &&
            sweep.Supports(contact, sweep.Foot(center))) {
            nearest = contact.separation;
            _isGrounded = true;
            _groundNormal = contact.normal;
        }
    }

    object.SetPosition(object.Position() + (center - start));
    CollisionFlags flags = _isGrounded ? CollisionFlags::Below : CollisionFlags::None;
    for (const Hit& hit : hits) {
        if (hit.normal.y >= MIN_GROUND_NORMAL_Y) {
            flags = flags | CollisionFlags::Below;
        } else if (hit.normal.y <= -MIN_GROUND_NORMAL_Y) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
    }
    _collisionFlags = flags;
    NotifyHits(hits, displacement);
    return flags;
}

void CharacterController::NotifyHits(const std::vector<Hit>& hits, const Vec3& displacement) {
    if (hits.empty() || _listeners.empty()) {
        return;
    }
    // Listeners may move, disable or destroy anything, this controller included, or change the list.
    const Ref<CharacterController> self(this);
    const std::vector<Listener> listeners = _listeners;
    const Vec3 direction = Math::NormalizedOrZero(displacement, 0.0f);
    const float length = glm::length(displacement);
    for (const Hit& hit : hits) {
        for (const Listener& listener : listeners) {
            if (!self || !IsActiveAndEnabled()) {
                return;
            }
            Collider* collider = hit.collider.Get();
            if (collider == nullptr) {
                break;
            }
            const bool subscribed =
                std::any_of(_listeners.begin(), _listeners.end(),
                            [&listener](const Listener& l) { return l.id == listener.id; });
            if (!subscribed || (listener.hasOwner && !listener.owner)) {
                continue;
            }
            listener.call(ControllerHit{this, collider, hit.point, hit.normal, direction, length});
        }
    }
    if (self) {
        std::erase_if(_listeners, [](const Listener& l) { return l.hasOwner && !l.owner; });
    }
}

/* HITS */

CharacterController::ListenerId CharacterController::AddHitListener(HitListener listener,
                                                                    const Behaviour* owner) {
    const ListenerId id = _nextListenerId++;
    _listeners.push_back(
        {id, std::move(listener), Ref<Behaviour>(const_cast<Behaviour*>(owner)), owner != nullptr});
    return id;
}

void CharacterController::RemoveHitListener(ListenerId id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

/* SHAPE */

void CharacterController::WorldCapsule(Vec3& center, float& halfSegment, float& radius) const {
    Vec3 axes[3];
    Vec3 scale;
    WorldFrame(axes, center, scale);
    radius = std::max(std::abs(_radius) * std::max(scale.x, scale.z), 0.001f);
    halfSegment = std::max(0.5f * std::abs(_height) * scale.y - radius, 0.0f);
}

float CharacterController::Reach() const {
    // Upright whatever the object's turn, and never thinner than the least radius it keeps.
    return std::max({0.5f * std::abs(_height), std::abs(_radius), 0.001f});
}

WorldShape CharacterController::Shape() const {
    Vec3 center;
    float halfSegment = 0.0f;
    float radius = 0.0f;
    WorldCapsule(center, halfSegment, radius);
    return WorldShape::Capsule(center - UP * halfSegment, center + UP * halfSegment, radius);
}

}  // namespace tw
