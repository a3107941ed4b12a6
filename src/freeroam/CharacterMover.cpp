/*
 * Moves, turns and animates a character from input that stays in force until the next SetInput.
 * Awake builds a movement handler and an animation handler, and Update does nothing before that.
 * Each Update first runs the movement handler, which displaces the controller and rotates the
 * object, then passes the resulting axis and airborne flag to the animation handler for smoothing.
 * Controller hits feed back a surface normal, which tilts the movement of later updates.
 */
#include "freeroam/CharacterMover.h"

#include "platform/animation/Animator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

/// Look-at weights in a data file: [weight, body, head, eyes], each 0 to 1.
template <>
struct Codec<CharacterMover::LookWeight> {
    // All or nothing: a value that is not an array of exactly four numbers is reported through the
    // context and leaves `out` untouched. The array test comes first, so size and elements are
    // looked at only on an array. The numbers themselves are taken as they are.
    static void Decode(CharacterMover::LookWeight& out, const Json& v, DecodeContext& c,
                       const std::string& path) {
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number(); })) {
            c.Fail(path, "look-at weights [weight, body, head, eyes]");
            return;
        }
        out = CharacterMover::LookWeight(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                         v[3].get<float>());
    }
    static void Remap(CharacterMover::LookWeight&, const RemapTable&) {}
};

namespace {

const Vec3 UP(0.0f, 1.0f, 0.0f);
// Being the smallest step above zero, it makes the comparisons of squared lengths below tests for
// exactly zero, not for nearly zero.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();  // the smallest positive float
constexpr float FULL_TURN_MARGIN = 6.2831855f;  // a margin in degrees added to the last turning step
constexpr float JUMP_SPEED_FACTOR = 6.0f;
constexpr float KMH_TO_MS = 3.6f;

/// The angle in degrees from `from` to `to` about `axis`, positive where the object's own turn about
/// that axis is positive; 0 when either vector has no length.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float lengths = std::sqrt(Math::SqrMagnitude(from) * Math::SqrMagnitude(to));
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // not a number.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // acos gives only 0 to 180 degrees, so the side comes from the cross product. From +z to +x
    // about +y the cross product is +y, giving +90; the reverse gives -90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

// Shorter vectors pass unchanged, so a half-pushed stick stays half. With a limit of 1, (3, 4) has
// square 25 and is scaled by 1/5 to (0.6, 0.8). A zero vector never reaches the division.
Vec2 ClampLength(const Vec2& v, float maxLength) {
    const float squared = glm::dot(v, v);
    return squared > maxLength * maxLength ? v * (maxLength / std::sqrt(squared)) : v;
}

}  // namespace

/* MOVEMENT */

CharacterMover::MovementHandler::MovementHandler(CharacterController* controller, SceneObject& transform,
                                                 float walkSpeed, float runSpeed, float rotateSpeed,
                                                 float jumpHeight, Space space)
    : m_Controller(controller),
      m_Transform(&transform),
      m_WalkSpeed(walkSpeed),
      m_RunSpeed(runSpeed),
      m_RotateSpeed(rotateSpeed),
      m_JumpHeight(jumpHeight),
      m_Space(space),
      m_GravityAcelleration(Physics::Gravity()) {}

// Replaces only the settings; the current fall speed, jump timer, surface normal and any turn in
// progress carry on.
void CharacterMover::MovementHandler::SetStats(float walkSpeed, float runSpeed, float rotateSpeed,
                                               float jumpHeight, Space space) {
    m_WalkSpeed = walkSpeed;
    m_RunSpeed = runSpeed;
    m_RotateSpeed = rotateSpeed;
    m_JumpHeight = jumpHeight;
    m_Space = space;
}

// The order matters: the direction to the target is taken before the character moves,
// CaculateGravity sets the velocity that Displace applies, Turn sets the angle that UpdateRotation
// works off, and the animation axis is read last, against the new facing.
void CharacterMover::MovementHandler::Move(float deltaTime, const Vec2& axis, const Vec3& target, bool isRun,
                                           bool isJump, bool isMoving, Vec2& animAxis, bool& isAir) {
    const Vec3 targetForward = Math::NormalizedOrZero(target - m_Transform->Position());
    const Vec3 movement = ConvertMovement(axis, targetForward);
    isAir = CaculateGravity(isJump, deltaTime);
    Displace(deltaTime, movement, isRun);
    Turn(targetForward, isMoving);
    UpdateRotation(deltaTime);
    animAxis = GenAnimationAxis(movement);
}

Vec3 CharacterMover::MovementHandler::ConvertMovement(const Vec2& axis, const Vec3& targetForward) const {
    Vec3 right(1.0f, 0.0f, 0.0f);
    Vec3 forward(0.0f, 0.0f, 1.0f);
    // In Self space the axes follow the flattened direction to the target, not the object's
    // present facing. A target straight above, below or at the character gives zero axes, hence no
    // movement from input.
    if (m_Space == Space::Self) {
        forward = Math::NormalizedOrZero(Vec3(targetForward.x, 0.0f, targetForward.z));
        right = Math::NormalizedOrZero(glm::cross(UP, forward));
    }
    Vec3 movement = right * axis.x + forward * axis.y;
    const float normalSquared = Math::SqrMagnitude(m_Normal);
    if (normalSquared >= EPSILON) {
        // Removes the part of the movement along the surface normal; dividing by its squared
        // length means the normal need not be a unit vector. Movement (0, 0, 1) on normal (0, 0.8,
        // 0.6) becomes (0, -0.48, 0.64), of length 0.8: the result is not stretched back to full
        // length.
        movement -= m_Normal * (glm::dot(movement, m_Normal) / normalSquared);
    }
    return movement;
}

// Returns whether the character counts as airborne, which includes the frame of take-off and any
// frame without a controller. The timer runs down in the air as well as on the ground.
bool CharacterMover::MovementHandler::CaculateGravity(bool isJump, float deltaTime) {
    const Vec3 gravity = Physics::Gravity();
    m_jumpTimer = std::max(m_jumpTimer - deltaTime, 0.0f);
    const bool grounded = m_Controller && m_Controller->IsGrounded();
    if (!grounded) {
        // Despite its name the field is used as a velocity: gravity times time is added here, and
        // Displace multiplies the sum by time again.
        m_GravityAcelleration += gravity * deltaTime;
        return true;
    }
    if (isJump && m_jumpTimer <= 0.0f) {
        const float g = glm::length(gravity);
        // Grows with the square root of the height, so four times the height doubles it. Gravity
        // 9.81 and height 1 give the root of 58.86, about 7.67.
        const float takeOff = std::sqrt(g * m_JumpHeight * JUMP_SPEED_FACTOR);
        // Subtracting along gravity's direction adds speed against it, whichever way gravity
        // points.
        m_GravityAcelleration -= Math::NormalizedOrZero(gravity, 0.0f) * takeOff;
        // Until this runs out, a jump still held on the ground falls through to the reset below.
        m_jumpTimer = m_JumpReload;
        return true;
    }
    // Drops the speed gathered in a fall. It is reset to gravity and not to zero, so Displace
    // keeps pressing the character down while it stands.
    m_GravityAcelleration = gravity;
    return false;
}

void CharacterMover::MovementHandler::Displace(float deltaTime, const Vec3& movement, bool isRun) {
    const float speed = isRun ? m_RunSpeed : m_WalkSpeed;
    // The walk or run speed scales only the input movement; the gravity velocity is added at its
    // own size.
    const Vec3 displacement = (movement * speed + m_GravityAcelleration) * deltaTime;
    if (CharacterController* controller = m_Controller.Get()) {
        controller->Move(displacement);
    }
}

void CharacterMover::MovementHandler::Turn(const Vec3& targetForward, bool isMoving) {
    // Leaves out the vertical part, so a target higher or lower than the character does not widen
    // the angle.
    const Vec3 flat = targetForward - UP * glm::dot(targetForward, UP);
    const float angle = SignedAngle(m_Transform->Forward(), flat, UP);
    // A character standing still ignores small angles, but once a turn has begun it is re-aimed
    // each frame until UpdateRotation finishes it, even inside that margin.
    if (!m_IsRotating && !isMoving && std::abs(angle) < m_Luft) {
        return;
    }
    m_IsRotating = true;
    m_TargetAngle = angle;
}

void CharacterMover::MovementHandler::UpdateRotation(float deltaTime) {
    if (!m_IsRotating) {
        return;
    }
    const float step = m_RotateSpeed * deltaTime;
    // The last step turns by the whole remaining angle, so it ends on the target without
    // overshooting. At 180 degrees a second and 0.02 s the step is 3.6: an angle of 9 is within
    // 3.6 + 6.28 and is finished at once, while -30 turns by -3.6.
    if (step + FULL_TURN_MARGIN + EPSILON >= std::abs(m_TargetAngle)) {
        m_IsRotating = false;
        m_Transform->RotateLocal(UP, m_TargetAngle);
    } else {
        m_Transform->RotateLocal(UP, m_TargetAngle < 0.0f ? -step : step);
    }
}

// In Self space the movement is measured against the body's own axes, so walking sideways to its
// facing shows as sideways. Otherwise world x and z are passed on, whatever the facing.
Vec2 CharacterMover::MovementHandler::GenAnimationAxis(const Vec3& movement) const {
    if (m_Space == Space::Self) {
        return Vec2(glm::dot(movement, m_Transform->Right()), glm::dot(movement, m_Transform->Forward()));
    }
    return Vec2(movement.x, movement.z);
}

/* ANIMATION */

CharacterMover::AnimationHandler::AnimationHandler(Animator* animator, std::string horizontalID,
                                                   std::string verticalID, std::string stateID,
                                                   std::string jumpID)
    : m_Animator(animator),
      m_HorizontalID(std::move(horizontalID)),
      m_VerticalID(std::move(verticalID)),
      m_StateID(std::move(stateID)),
      m_JumpID(std::move(jumpID)) {}

void CharacterMover::AnimationHandler::Animate(const Vec2& axis, float state, bool isJump, float deltaTime) {
    // The animator gets last frame's smoothing first, then the smoothing moves on.
    if (Animator* animator = m_Animator.Get()) {
        animator->SetFloat(m_HorizontalID, m_FlowAxis.x);
        animator->SetFloat(m_VerticalID, m_FlowAxis.y);
        animator->SetFloat(m_StateID, Math::Clamp01(m_FlowState));
        animator->SetBool(m_JumpID, isJump);
    }
    const float flow = k_InputFlow * deltaTime;
    const Vec2 towards = axis - m_FlowAxis;
    const float distance = glm::length(towards);
    // Guards the division below when the smoothed axis has already arrived.
    if (distance > 0.00001f) {
        m_FlowAxis += (towards / distance) * flow;
    }
    m_FlowAxis = ClampLength(m_FlowAxis, 1.0f);
    // Moves at the same rate as the axis; while running it climbs by `flow` each frame until the
    // clamp holds it at 1.
    m_FlowState = Math::Clamp01(m_FlowState + (state - m_FlowState < 0.0f ? -flow : flow));
}

void CharacterMover::AnimationHandler::AnimateIK(const Vec3& target, const LookWeight& lookWeight) {
    if (Animator* animator = m_Animator.Get()) {
        animator->SetLookAtPosition(target);
        animator->SetLookAtWeights(lookWeight.weight, lookWeight.body, lookWeight.head, lookWeight.eyes);
    }
}

/* MOVER */

void CharacterMover::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<CharacterMover>("CharacterMover")
        .Field("m_WalkSpeed", &CharacterMover::m_WalkSpeed)
        .Field("m_RunSpeed", &CharacterMover::m_RunSpeed)
        .Field("m_RotateSpeed", &CharacterMover::m_RotateSpeed)
        .Field("m_Space", &CharacterMover::m_Space)
        .Range(0, 1)
        .Field("m_JumpHeight", &CharacterMover::m_JumpHeight)
        .Field("m_HorizontalID", &CharacterMover::m_HorizontalID)
        .Field("m_VerticalID", &CharacterMover::m_VerticalID)
        .Field("m_StateID", &CharacterMover::m_StateID)
        .Field("m_JumpID", &CharacterMover::m_JumpID)
        .Field("m_LookWeight", &CharacterMover::m_LookWeight);
}

void CharacterMover::Awake() {
    m_Transform = &GetSceneObject();
    m_Controller = Ref<CharacterController>(m_Transform->GetBehaviour<CharacterController>());
    // A character whose body is a nested man template carries the animator on that body, below it.
    Animator* animator = m_Transform->GetBehaviour<Animator>();
    m_Animator =
        Ref<Animator>(animator != nullptr ? animator : m_Transform->GetBehaviourInChildren<Animator>());
    if (!m_Controller) {
        // Not fatal: both handlers are still built, so the character can turn and animate, though
        // CaculateGravity reports it airborne throughout.
        Log::Error(
            "CharacterMover: \"" + m_Transform->Name() + "\" has no CharacterController; it cannot move",
            this);
    } else {
        _hitListener =
            m_Controller->AddHitListener([this](const ControllerHit& hit) { OnControllerHit(hit); }, this);
    }
    // Both handlers keep their own copies of the settings, so a later change to these fields
    // reaches the movement handler only through SetStats.
    m_Movement = std::make_unique<MovementHandler>(m_Controller.Get(), *m_Transform, m_WalkSpeed, m_RunSpeed,
                                                   m_RotateSpeed, m_JumpHeight, m_Space);
    m_Animation = std::make_unique<AnimationHandler>(m_Animator.Get(), m_HorizontalID, m_VerticalID,
                                                     m_StateID, m_JumpID);
}

void CharacterMover::OnDestroy() {
    if (CharacterController* controller = m_Controller.Get()) {
        controller->RemoveHitListener(_hitListener);
    }
}

void CharacterMover::OnValidate() {
    m_WalkSpeed = std::max(m_WalkSpeed, 0.0f);
    // Runs after the walk speed is clamped, so running is never slower than walking: walk 5 with
    // run 3 becomes 5 and 5.
    m_RunSpeed = std::max(m_RunSpeed, m_WalkSpeed);
    if (m_Movement) {
        m_Movement->SetStats(m_WalkSpeed / KMH_TO_MS, m_RunSpeed / KMH_TO_MS, m_RotateSpeed, m_JumpHeight,
                             m_Space);
    }
}

void CharacterMover::SetInput(const Vec2& axis, const Vec3& target, bool isRun, bool isJump) {
    m_Target = target;
    m_IsRun = isRun;
    m_IsJump = isJump;
    // Only an exactly zero axis counts as standing still, which is what lets Turn ignore small
    // angles.
    if (glm::dot(axis, axis) < EPSILON) {
        m_Axis = Vec2(0.0f);
        m_IsMoving = false;
    } else {
        // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71).
        m_Axis = ClampLength(axis, 1.0f);
        m_IsMoving = true;
    }
}

void CharacterMover::Update() {
    // Awake makes both handlers together, so this one test covers the animation handler too.
    if (!m_Movement) {
        return;
    }
    const float dt = Time::DeltaTime();
    Vec2 animAxis(0.0f);
    m_Movement->Move(dt, m_Axis, m_Target, m_IsRun, m_IsJump, m_IsMoving, animAxis, _isAir);
    m_Animation->Animate(animAxis, m_IsRun ? 1.0f : 0.0f, _isAir, dt);
    // The engine's animator has no separate look-at pass: the targets are set for its next pose.
    m_Animation->AnimateIK(m_Target, m_LookWeight);
}

// The listener is added before Awake builds the movement handler, hence the test for it here.
void CharacterMover::OnControllerHit(const ControllerHit& hit) {
    // Only floors and slopes become the movement plane; walls never do.
    if (m_Movement && m_Controller && hit.normal.y > m_Controller->StepOffset()) {
        // Replaces the previous normal, and stays in force for each ConvertMovement until another
        // accepted hit.
        m_Movement->SetSurface(hit.normal);
    }
}

}  // namespace tw
