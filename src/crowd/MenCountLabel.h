#pragma once
// The floating sign above a crowd that shows how many men it has.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class SpriteRenderer;
class TextLabel3D;
class TypeRegistry;

/// A coloured background sprite with a 3D number on it. It counts up to a larger number over
/// half a second of physics steps, drops to a smaller one at once, and hides itself when its
/// crowd is empty.
class MenCountLabel final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize(const Rgba& bgColor);
    void SetLabelValue(int value, bool hasVisibleMen);

    int CurrentValue() const { return _currentValue; }
    bool IsShown() const;

protected:
    void Awake() override;

private:
    Routine RefreshLabelValue(int value, bool hasVisibleMen);
    void SetValue(int value, bool hasVisibleMen);
    void ShowLabel();
    void HideLabel();
    void FindParts();

    Ref<SpriteRenderer> _labelBg;
    Ref<TextLabel3D> _label;
    RoutineHandle _refreshLabelCoroutine;
    int _currentValue = 0;
};

}  // namespace tw
