/*
 * Turns two signed numbers into the labels and panel colours of a gate's leaves, and later reports
 * one of them to the event hub. Initialize must come before Catalyse, because it binds the leaves
 * to the child panels and labels by their order and fills in their values. Catalyse picks the leaf
 * by distance, and its flag makes later calls do nothing.
 */
#include "level/Gates.h"

#include "core/GameEvents.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void Gates::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Gates>("Gates").Field("_startValues", &Gates::_startValues);
}

std::string Gates::LeafText(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

void Gates::Initialize(const Rgba& positiveColor, const Rgba& negativeColor) {
    const std::vector<SpriteRenderer*> panels = GetSceneObject().GetBehavioursInChildren<SpriteRenderer>();
    const std::vector<TextLabel3D*> labels = GetSceneObject().GetBehavioursInChildren<TextLabel3D>();
    if (panels.size() < 2 || labels.size() < 2) {
        Log::Error("A gate needs two panels and two labels, the left ones first", this);
    }
    // With fewer than two panels or labels the gate goes on: a missing one stays null and is
    // skipped wherever it would be used.
    _leftLeaf.LeafBg = panels.size() > 0 ? panels[0] : nullptr;
    _leftLeaf.LeafLabel = labels.size() > 0 ? labels[0] : nullptr;
    _rightLeaf.LeafBg = panels.size() > 1 ? panels[1] : nullptr;
    _rightLeaf.LeafLabel = labels.size() > 1 ? labels[1] : nullptr;
    _leftLeaf.Value = static_cast<int>(_startValues.x);  // truncated toward zero
    _rightLeaf.Value = static_cast<int>(_startValues.y);

    const float startValues[2] = {_startValues.x, _startValues.y};
    GateLeaf* leaves[2] = {&_leftLeaf, &_rightLeaf};
    for (int i = 0; i < 2; ++i) {
        if (TextLabel3D* label = leaves[i]->LeafLabel.Get()) {
            label->SetText(LeafText(leaves[i]->Value));
        }
        if (SpriteRenderer* panel = leaves[i]->LeafBg.Get()) {
            // The colour follows the number before truncation: -0.5 gives the label "0" on a
            // negative panel, while 0 itself counts as positive.
            panel->SetColor(startValues[i] >= 0.0f ? positiveColor : negativeColor);
        }
    }
}

void Gates::Hide(const GateLeaf& leaf) {
    if (SpriteRenderer* panel = leaf.LeafBg.Get()) {
        panel->SetEnabled(false);
    }
    if (TextLabel3D* label = leaf.LeafLabel.Get()) {
        label->SetEnabled(false);
    }
}

void Gates::Catalyse(const Vec3& manPos) {
    if (_isCatalysed) {
        return;
    }
    // Set before the event goes out, so a handler that called back in would find the gate already
    // taken.
    _isCatalysed = true;
    auto distanceTo = [&manPos](const GateLeaf& leaf) {
        const SpriteRenderer* panel = leaf.LeafBg.Get();
        // A leaf without a panel counts as immensely far, so the other one wins.
        return panel != nullptr ? Math::SqrMagnitude(manPos - panel->GetSceneObject().Position()) : 3.4e38f;
    };
    int value = _rightLeaf.Value;
    // The left leaf must be strictly nearer; on a tie the right value stands.
    if (distanceTo(_leftLeaf) < distanceTo(_rightLeaf)) {
        Hide(_leftLeaf);
        value = _leftLeaf.Value;
    }
    // Taking the left leaf hides both; taking the right one leaves the left one standing.
    Hide(_rightLeaf);
    Log::Info(GetSceneObject().Name() + " Catalysed: Value = " + std::to_string(value));
    GameEvents::GateCatalyse(value);
}

}  // namespace tw
