#include "cosmetics/FaceMood.h"

#include "cosmetics/FacePicker.h"
#include "crowd/Crowd.h"
#include "freeroam/CharacterMover.h"
#include "level/DeathObstacle.h"
#include "level/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <cstdint>

namespace tw {
namespace {

/// A spread of phases from the order in which faces start, so that a crowd does not blink as one
/// man and a run played again shows the same faces (an object's id is not the same from run to run:
/// it depends on what the engine cloned ahead in its spare time). The game's random generator is
/// left alone: runs must stay the same with or without faces.
float PhaseOf(std::uint32_t order, std::uint32_t salt, float period) {
    const std::uint32_t mixed = (order ^ salt) * 2654435761u;
    return period * static_cast<float>(mixed >> 8) / static_cast<float>(1u << 24);
}

std::uint32_t g_facesStarted = 0;
constexpr std::uint32_t BLINK_SALT = 0x5bd1e995u;  // so that thinking and blinking keep apart

}  // namespace

void FaceMood::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<FaceMood>("FaceMood");
}

void FaceMood::Start() {
    SceneObject& self = GetSceneObject();
    _picker = Ref<FacePicker>(self.GetBehaviour<FacePicker>());
    _crowd = Ref<Crowd>(self.GetBehaviourInParent<Crowd>());
    _mover = Ref<CharacterMover>(self.GetBehaviourInParent<CharacterMover>());
    const std::uint32_t order = g_facesStarted++;
    _thinkTimer = PhaseOf(order, 0, THINK_INTERVAL);
    _blinkTimer = PhaseOf(order, BLINK_SALT, BLINK_INTERVAL);
}

void FaceMood::Update() {
    // Faces are only seen: the scene leaves this out of frames that are not drawn, so no rule, log
    // line or stored value can tell them apart.
    const float dt = Time::DeltaTime();
    _thinkTimer -= dt;
    if (_thinkTimer <= 0.0f) {
        _thinkTimer += THINK_INTERVAL;
        Think();
    }
    Blink(dt);
}

FaceType FaceMood::WantedFace() const {
    if (const CharacterMover* mover = _mover.Get()) {
        if (mover->IsInAir()) {
            return FaceType::Surprised;
        }
        return mover->IsRun() && mover->IsMoving() ? FaceType::Happy : FaceType::Usual;
    }
    const Crowd* crowd = _crowd.Get();
    if (crowd == nullptr) {
        return FaceType::Usual;
    }
    switch (crowd->CurrentMenAnimation()) {
        case AnimationType::Fight:
            return FaceType::Angry;
        case AnimationType::Death:
            return FaceType::Sad;
        case AnimationType::Win:
            return FaceType::Happy;
        case AnimationType::Run:
            return IsNearTrap() ? FaceType::Surprised : FaceType::Happy;
        case AnimationType::Idle:
            break;
    }
    return crowd->IsPlayerCrowd() || !IsNearTrap() ? FaceType::Usual : FaceType::Surprised;
}

bool FaceMood::IsNearTrap() const {
    Level* level = _crowd ? _crowd->GetSceneObject().GetBehaviourInParent<Level>() : nullptr;
    if (level == nullptr) {
        return false;
    }
    const Vec3 here = GetSceneObject().Position();
    for (const Ref<DeathObstacle>& trap : level->DeathObstacles()) {
        if (trap &&
            Math::SqrMagnitude(trap->GetSceneObject().Position() - here) < TRAP_DISTANCE * TRAP_DISTANCE) {
            return true;
        }
    }
    return false;
}

void FaceMood::Think() {
    FacePicker* picker = _picker.Get();
    DeformableMeshRenderer* face = picker != nullptr ? picker->FaceRenderer() : nullptr;
    if (face == nullptr) {
        return;
    }
    const FaceType wanted = WantedFace();
    // The shown mesh is read through the picker's own rule; a mesh outside the rule is simply replaced.
    bool showsWanted = false;
    try {
        showsWanted = picker->ActiveFace() == wanted;
    } catch (const std::exception&) {
    }
    if (!showsWanted && picker->HasFace(wanted)) {
        picker->PickFace(wanted);
    }
}

void FaceMood::Blink(float deltaTime) {
    FacePicker* picker = _picker.Get();
    DeformableMeshRenderer* face = picker != nullptr ? picker->FaceRenderer() : nullptr;
    if (face == nullptr || face->BlendShapeCount() <= MOUTH_SHAPE) {
        return;
    }
    _blinkTimer -= deltaTime;
    if (_blinkTimer <= 0.0f) {
        _blinkTimer += BLINK_INTERVAL;
    }
    face->SetBlendShapeWeight(BLINK_SHAPE, _blinkTimer < BLINK_LENGTH ? 100.0f : 0.0f);
    const bool shouting = _crowd && _crowd->CurrentMenAnimation() == AnimationType::Fight;
    _mouthTime = shouting ? _mouthTime + deltaTime : 0.0f;
    face->SetBlendShapeWeight(MOUTH_SHAPE, shouting ? 50.0f + 50.0f * Math::Sin(_mouthTime * 12.0f) : 0.0f);
}

}  // namespace tw
