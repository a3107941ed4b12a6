#pragma once
// The player's gem total, kept in the store and shown on screen.

#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;
class UIText;

/// Shows the gem total ("GemsAmount") in the first UI text on its object or below it, and adds every
/// collected level reward to it while it is enabled. The total is read from the store each time the
/// counter is enabled and written back at every change; it is never negative.
class GemCounter final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    int CurrentGemAmount() const { return _currentGemAmount; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /* HANDLERS */
    void ChangeGemAmount(int value);

    void SetCurrentGemAmount(long long amount);
    void ShowAmount() const;

    Ref<UIText> _gemAmountLabel;
    int _currentGemAmount = 0;
};

}  // namespace tw
