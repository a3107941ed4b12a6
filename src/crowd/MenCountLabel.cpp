/*
 * Shows a crowd's size on a floating label. A new value replaces any count still running; a
 * smaller number appears at once, while others are counted up over physics steps. SetValue stores
 * the number, writes the text and decides whether the label is visible.
 */
#include "crowd/MenCountLabel.h"

#include "crowd/CountUp.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/SceneObject.h"

#include <string>

namespace tw {

void MenCountLabel::Reflect(TypeRegistry& registry) { registry.AddBehaviour<MenCountLabel>("MenCountLabel"); }

void MenCountLabel::FindParts() {
    // Looked up only while unset, so Initialize works whether or not Awake has run.
    if (!_labelBg) {
        _labelBg = GetSceneObject().GetBehaviourInChildren<SpriteRenderer>();
    }
    if (!_label) {
        _label = GetSceneObject().GetBehaviourInChildren<TextLabel3D>();
    }
}

void MenCountLabel::Awake() {
    FindParts();
    HideLabel();
}

void MenCountLabel::Initialize(const Rgba& bgColor) {
    FindParts();
    if (SpriteRenderer* background = _labelBg.Get()) {
        background->SetEnabled(true);
        background->SetColor(bgColor);
    }
    if (TextLabel3D* text = _label.Get()) {
        text->SetEnabled(true);
    }
}

void MenCountLabel::SetLabelValue(int value, bool hasVisibleMen) {
    // Two counts at once would both write `_currentValue`, so the old one stops first.
    if (_refreshLabelCoroutine) {
        StopRoutine(_refreshLabelCoroutine);
        _refreshLabelCoroutine = {};
    }
    if (!GetSceneObject().ActiveInHierarchy()) {
        SetValue(value, hasVisibleMen);  // an inactive label cannot run its count; it shows the number
        return;
    }
    _refreshLabelCoroutine = StartRoutine(RefreshLabelValue(value, hasVisibleMen));
}

Routine MenCountLabel::RefreshLabelValue(int value, bool hasVisibleMen) {
    if (value < _currentValue) {
        SetValue(value, hasVisibleMen);
        co_return;
    }
    const float steps = CountUpStepCount();
    for (int i = 1; static_cast<float>(i) <= steps; ++i) {
        // Each pass starts from the number just stored: from 0 to 110 in 25 steps, the first three
        // show 4, 12 and 23.
        SetValue(CountUpValue(_currentValue, value, i, steps), hasVisibleMen);
        co_await NextFixedStep{};
    }
    // Needed when `steps` is not whole: with 12.5 the loop ends at step 12, short of the full
    // share.
    SetValue(value, hasVisibleMen);
    _refreshLabelCoroutine = {};
}

void MenCountLabel::SetValue(int value, bool hasVisibleMen) {
    _currentValue = value;
    if (TextLabel3D* text = _label.Get()) {
        text->SetText(std::to_string(_currentValue));
    }
    // A count from 0 to 5 still shows 0 after its first step; `hasVisibleMen` keeps the label on
    // then.
    if (_currentValue != 0 || hasVisibleMen) {
        ShowLabel();
    } else {
        HideLabel();
    }
}

void MenCountLabel::ShowLabel() {
    if (SpriteRenderer* background = _labelBg.Get()) {
        background->SetEnabled(true);
    }
    if (TextLabel3D* text = _label.Get()) {
        text->SetEnabled(true);
    }
}

void MenCountLabel::HideLabel() {
    if (SpriteRenderer* background = _labelBg.Get()) {
        background->SetEnabled(false);
    }
    if (TextLabel3D* text = _label.Get()) {
        text->SetEnabled(false);
    }
}

bool MenCountLabel::IsShown() const {
    const SpriteRenderer* background = _labelBg.Get();
    const TextLabel3D* text = _label.Get();
    return (background != nullptr && background->Enabled()) || (text != nullptr && text->Enabled());
}

}  // namespace tw
