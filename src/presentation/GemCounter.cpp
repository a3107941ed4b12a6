/*
 * Carries a gem total between the store, memory and a label. Enabling loads the total, finds the
 * label and then subscribes to collected rewards; each reward passes through the clamp, the label
 * and the store, in that order. Disabling only unsubscribes, because each change has already been
 * written.
 */
#include "presentation/GemCounter.h"

#include "core/GameEvents.h"
#include "level/StoreKeys.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UIText.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tw {

void GemCounter::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<GemCounter>("GemCounter");
}

void GemCounter::OnEnable() {
    // A negative stored total counts as 0 here, but the store keeps its old number until the next
    // reward.
    SetCurrentGemAmount(Engine::Current().Store().GetInt(StoreKeys::GEMS_AMOUNT));
    _gemAmountLabel = GetSceneObject().GetBehaviourInChildren<UIText>();
    ShowAmount();
    GameEvents::OnLevelRewardCollected.Subscribe(this, &GemCounter::ChangeGemAmount);
}

void GemCounter::OnDisable() {
    GameEvents::OnLevelRewardCollected.Unsubscribe(this, &GemCounter::ChangeGemAmount);
}

void GemCounter::ChangeGemAmount(int value) {
    // Summed wide, so a huge reward saturates instead of wrapping round to a negative total.
    SetCurrentGemAmount(static_cast<long long>(_currentGemAmount) + value);
    ShowAmount();
    Engine::Current().Store().SetInt(StoreKeys::GEMS_AMOUNT, _currentGemAmount);
}

// Takes the wide sum so that clamping comes before narrowing: 5 gems and a change of -8 give 0.
void GemCounter::SetCurrentGemAmount(long long amount) {
    _currentGemAmount = static_cast<int>(std::clamp<long long>(amount, 0, std::numeric_limits<int>::max()));
}

void GemCounter::ShowAmount() const {
    if (UIText* label = _gemAmountLabel.Get()) {
        label->SetText(std::to_string(_currentGemAmount));
    }
}

}  // namespace tw
