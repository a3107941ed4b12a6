/*
 * Sets up a lone man once, in Start, and afterwards only drives his blinking. Start plays the
 * animation, puts on the face and then picks a random blink phase. PutOnFace stores the face
 * picker that Update reads each frame to reach the renderer, so without a picker there is no
 * blinking.
 */
#include "freeroam/Onlooker.h"

#include "core/GameData.h"
#include "cosmetics/FaceErrors.h"
#include "cosmetics/FaceMood.h"
#include "cosmetics/FacePicker.h"
#include "crowd/Man.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tw {

void Onlooker::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Onlooker>("Onlooker")
        .Field("_gameData", &Onlooker::_gameData)
        .Field("_animation", &Onlooker::_animation)
        .Range(0, 4)
        .Field("_face", &Onlooker::_face);
}

void Onlooker::Start() {
    PlayAnimation();
    PutOnFace();
    // Onlookers standing side by side do not blink as one.
    _blinkTimer = Random::Range(0.0f, FaceMood::BLINK_INTERVAL);
}

void Onlooker::Update() {
    const FacePicker* picker = _picker.Get();
    DeformableMeshRenderer* face = picker != nullptr ? picker->FaceRenderer() : nullptr;
    // A shape index is valid only below the shape count. Without a usable face the timer stands
    // still too.
    if (face == nullptr || face->BlendShapeCount() <= FaceMood::BLINK_SHAPE) {
        return;
    }
    _blinkTimer -= Time::DeltaTime();
    // Adding the interval rather than resetting to it keeps the overshoot: a timer at -0.03
    // restarts 0.03 seconds short of a full interval, so the blink rhythm does not drift with the
    // frame rate.
    if (_blinkTimer <= 0.0f) {
        _blinkTimer += FaceMood::BLINK_INTERVAL;
    }
    // The timer counts down, so the eyes are shut during the last BLINK_LENGTH seconds of each
    // interval, at full weight with no easing.
    face->SetBlendShapeWeight(FaceMood::BLINK_SHAPE, _blinkTimer < FaceMood::BLINK_LENGTH ? 100.0f : 0.0f);
}

void Onlooker::PlayAnimation() {
    Man* man = GetSceneObject().GetBehaviour<Man>();
    const GameData* data = _gameData.Get();
    // Leaving here skips only the animation; Start still goes on to the face.
    if (man == nullptr || data == nullptr) {
        Log::Warning("Onlooker needs a Man on its object and the game data", this);
        return;
    }
    man->Initialize({data->ManAnimation_Idle(), data->ManAnimation_Run(), data->ManAnimation_Fight(),
                     data->ManAnimation_Win()},
                    data->ManHitMoment());
    man->PlayAnim(_animation, true);
}

void Onlooker::PutOnFace() {
    SceneObject& self = GetSceneObject();
    // Comes before the picker check, so the mood is off even when no picker is found.
    if (FaceMood* mood = self.GetBehaviourInChildren<FaceMood>()) {
        mood->SetEnabled(false);
    }
    FacePicker* picker = self.GetBehaviourInChildren<FacePicker>();
    _picker = Ref<FacePicker>(picker);
    if (picker == nullptr) {
        Log::Warning("Onlooker: \"" + self.Name() + "\" has no face picker", this);
        return;
    }
    // A failure in either call ends as a warning, so Start still reaches the blink timer. The
    // picker is already stored by then, and blinking can go on with the face he has.
    try {
        // The picker looks for its face renderer on its own first frame, which may come after this one.
        if (picker->FaceRenderer() == nullptr) {
            picker->ValidateFields();
        }
        picker->PickFace(_face);
    } catch (const std::exception& error) {
        Log::Warning(std::string("Onlooker: ") + error.what(), this);
    }
}

}  // namespace tw
