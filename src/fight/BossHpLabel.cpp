/*
 * Shows a boss's hit points as a number and keeps that number turned to the camera. SetHp either
 * writes the value at once or starts a routine that counts up to it, one fixed step at a time.
 * SetValue is where stored number and text change together.
 */
#include "fight/BossHpLabel.h"

#include "crowd/CountUp.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/SceneObject.h"

#include <string>

namespace tw {
namespace {
const Rgba OPAQUE_RED{1.0f, 0.0f, 0.0f, 1.0f};
}

void BossHpLabel::Reflect(TypeRegistry& registry) { registry.AddBehaviour<BossHpLabel>("BossHpLabel"); }

// Parts already found are not looked up again, so Awake and Initialize can both call this, in
// either order.
void BossHpLabel::FindAndShowParts() {
    if (!_labelBg) {
        _labelBg = GetSceneObject().GetBehaviourInChildren<SpriteRenderer>();
    }
    if (!_label) {
        _label = GetSceneObject().GetBehaviourInChildren<TextLabel3D>();
    }
    if (SpriteRenderer* background = _labelBg.Get()) {
        background->SetEnabled(true);
        background->SetColor(OPAQUE_RED);
    }
    if (TextLabel3D* text = _label.Get()) {
        text->SetEnabled(true);
    }
}

void BossHpLabel::Awake() { FindAndShowParts(); }

void BossHpLabel::Initialize() { FindAndShowParts(); }

void BossHpLabel::Start() {
    if (Camera* camera = Camera::Main()) {
        _cameraTransform = &camera->GetSceneObject();
    }
}

void BossHpLabel::LateUpdate() {
    const SceneObject* camera = _cameraTransform.Get();
    TextLabel3D* text = _label.Get();
    if (camera == nullptr || text == nullptr) {
        return;
    }
    SceneObject& labelObject = text->GetSceneObject();
    Vec3 d = camera->Position() - labelObject.Position();
    // Dropping the height leaves a pure turn about the vertical: a camera offset of (3, 5, 4)
    // becomes (0.6, 0, 0.8).
    d.y = 0.0f;
    d = Math::NormalizedOrZero(d);
    if (d == Vec3(0.0f)) {
        return;  // the camera stands straight above or below: keep the facing
    }
    labelObject.SetRotation(Math::YawTowards(d));
}

void BossHpLabel::SetHp(int hp) {
    // A count still running is stopped first, or two routines would write to the same number.
    if (_refreshLabelCoroutine) {
        StopRoutine(_refreshLabelCoroutine);
        _refreshLabelCoroutine = {};
    }
    if (!GetSceneObject().ActiveInHierarchy()) {
        SetValue(hp);
        return;
    }
    _refreshLabelCoroutine = StartRoutine(RefreshHpValue(hp));
}

Routine BossHpLabel::RefreshHpValue(int value) {
    if (value < _currentHp) {
        SetValue(value);  // falling hit points are never animated
        co_return;
    }
    const float steps = CountUpStepCount();
    for (int i = 1; static_cast<float>(i) <= steps; ++i) {
        SetValue(CountUpValue(_currentHp, value, i, steps));
        co_await NextFixedStep{};
    }
    // Lands on the exact value, whatever the last counted step came to.
    SetValue(value);
    _refreshLabelCoroutine = {};
}

void BossHpLabel::SetValue(int value) {
    _currentHp = value;
    if (TextLabel3D* text = _label.Get()) {
        text->SetText(std::to_string(value));
    }
}

}  // namespace tw
