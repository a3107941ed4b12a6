#pragma once
// Chooses a man's expression from what he is doing, through his face picker's public operations.

#include "cosmetics/FaceType.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class CharacterMover;
class Crowd;
class DeathObstacle;
class FacePicker;
class Level;
class TypeRegistry;

/// Sits beside a FacePicker and, a few times a second, asks it for the face that fits the moment:
/// surprised near a trap, angry in a fight, happy while running or cheering, sad when beaten, usual
/// otherwise; a free-roam character is happy running, surprised in the air. Faces the picker does
/// not have are left alone. It also blinks (blend shape 0) and opens the mouth (blend shape 1) in a
/// fight. It only reads the game's state: it changes no rule and logs nothing.
class FaceMood final : public Behaviour {
public:
    static constexpr float THINK_INTERVAL = 0.25f;  // seconds between two choices of expression
    static constexpr float TRAP_DISTANCE = 4.0f;    // metres from a trap at which a man takes fright
    static constexpr float BLINK_INTERVAL = 3.2f;
    static constexpr float BLINK_LENGTH = 0.15f;
    static constexpr int BLINK_SHAPE = 0;
    static constexpr int MOUTH_SHAPE = 1;

    static void Reflect(TypeRegistry& registry);

    /// The expression the moment calls for (the picker may not have it).
    FaceType WantedFace() const;

protected:
    void Start() override;
    void Update() override;
    bool UpdatesOnlyWhenDrawn() const override { return true; }

private:
    bool IsNearTrap() const;
    void Think();
    void Blink(float deltaTime);

    Ref<FacePicker> _picker;
    Ref<Crowd> _crowd;
    Ref<CharacterMover> _mover;
    float _thinkTimer = 0.0f;
    float _blinkTimer = 0.0f;
    float _mouthTime = 0.0f;
};

}  // namespace tw
