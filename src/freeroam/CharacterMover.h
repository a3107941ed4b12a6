#pragma once
// The free-roam character: walks, runs, turns and jumps through a character controller and drives
// its animator.

#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tw {

class Animator;
class TypeRegistry;

/// Moves a humanoid by the input that a source hands it every frame (SetInput): a movement axis, a
/// world point to face and walk relative to, and run and jump flags. It reads no input itself. The
/// movement lives in MovementHandler, the animator's parameters ("Hor", "Vert", "State", "IsJump")
/// and look-at weights in AnimationHandler.
class CharacterMover final : public Behaviour {
public:
    /// How the input axis maps to directions: the world's x and z, or relative to the target point.
    enum class Space : std::int32_t { World = 0, Self = 1 };

    /// Look-at weights: overall, body, head and eyes.
    struct LookWeight {
        float weight = 1.0f;
        float body = 0.3f;
        float head = 0.7f;
        float eyes = 1.0f;

        LookWeight() = default;
        LookWeight(float weight_, float body_, float head_, float eyes_)
            : weight(weight_), body(body_), head(head_), eyes(eyes_) {}
    };

    /// Moves, turns and makes jump and gravity through the controller.
    class MovementHandler {
    public:
        static constexpr float m_Luft = 75.0f;       // degrees off before a standing character turns
        static constexpr float m_JumpReload = 1.0f;  // seconds from one jump to the next

        MovementHandler(CharacterController* controller, SceneObject& transform, float walkSpeed,
                        float runSpeed, float rotateSpeed, float jumpHeight, Space space);

        void SetStats(float walkSpeed, float runSpeed, float rotateSpeed, float jumpHeight, Space space);
        void SetSurface(const Vec3& normal) { m_Normal = normal; }
        void Move(float deltaTime, const Vec2& axis, const Vec3& target, bool isRun, bool isJump,
                  bool isMoving, Vec2& animAxis, bool& isAir);

        /* STATE, for tests and debugging */
        const Vec3& Normal() const { return m_Normal; }
        const Vec3& GravityAcceleration() const { return m_GravityAcelleration; }
        float JumpTimer() const { return m_jumpTimer; }
        bool IsRotating() const { return m_IsRotating; }
        float TargetAngle() const { return m_TargetAngle; }

    private:
        Vec3 ConvertMovement(const Vec2& axis, const Vec3& targetForward) const;
        bool CaculateGravity(bool isJump, float deltaTime);
        void Displace(float deltaTime, const Vec3& movement, bool isRun);
        void Turn(const Vec3& targetForward, bool isMoving);
        void UpdateRotation(float deltaTime);
        Vec2 GenAnimationAxis(const Vec3& movement) const;

        Ref<CharacterController> m_Controller;
        SceneObject* m_Transform;
        float m_WalkSpeed;
        float m_RunSpeed;
        float m_RotateSpeed;
        float m_JumpHeight;
        Space m_Space;
        float m_TargetAngle = 0.0f;
        bool m_IsRotating = false;
        Vec3 m_Normal{0.0f};
        Vec3 m_GravityAcelleration;
        float m_jumpTimer = 0.0f;
    };

    /// Writes the smoothed animation parameters and the look-at weights.
    class AnimationHandler {
    public:
        static constexpr float k_InputFlow = 4.5f;  // units per second

        AnimationHandler(Animator* animator, std::string horizontalID, std::string verticalID,
                         std::string stateID, std::string jumpID);

        void Animate(const Vec2& axis, float state, bool isJump, float deltaTime);
        void AnimateIK(const Vec3& target, const LookWeight& lookWeight);

        float FlowState() const { return m_FlowState; }
        const Vec2& FlowAxis() const { return m_FlowAxis; }

    private:
        Ref<Animator> m_Animator;
        std::string m_HorizontalID;
        std::string m_VerticalID;
        std::string m_StateID;
        std::string m_JumpID;
        float m_FlowState = 0.0f;
        Vec2 m_FlowAxis{0.0f};
    };

    static void Reflect(TypeRegistry& registry);

    /// The input of this frame; kept until the next call. An axis longer than 1 is shortened to 1.
    void SetInput(const Vec2& axis, const Vec3& target, bool isRun, bool isJump);
    /// Applies edited settings: speeds kept at 0 or more and run at least walk, then handed to the
    /// movement in kilometres per hour turned to metres per second (the editor's units).
    void OnValidate();

    const Vec2& Axis() const { return m_Axis; }
    const Vec3& Target() const { return m_Target; }
    bool IsRun() const { return m_IsRun; }
    bool IsMoving() const { return m_IsMoving; }
    /// Whether the last move left the character in the air (or taking off).
    bool IsInAir() const { return _isAir; }
    MovementHandler* Movement() const { return m_Movement.get(); }
    AnimationHandler* Animation() const { return m_Animation.get(); }

    /* settings */
    float m_WalkSpeed = 1.0f;
    float m_RunSpeed = 4.0f;
    float m_RotateSpeed = 90.0f;
    Space m_Space = Space::Self;
    float m_JumpHeight = 5.0f;
    std::string m_HorizontalID = "Hor";
    std::string m_VerticalID = "Vert";
    std::string m_StateID = "State";
    std::string m_JumpID = "IsJump";
    LookWeight m_LookWeight;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnControllerHit(const ControllerHit& hit);

    SceneObject* m_Transform = nullptr;
    Ref<CharacterController> m_Controller;
    Ref<Animator> m_Animator;
    std::unique_ptr<MovementHandler> m_Movement;
    std::unique_ptr<AnimationHandler> m_Animation;
    Vec2 m_Axis{0.0f};
    Vec3 m_Target{0.0f};
    bool m_IsRun = false;
    bool m_IsJump = false;
    bool m_IsMoving = false;
    bool _isAir = false;
    CharacterController::ListenerId _hitListener = 0;
};

}  // namespace tw
