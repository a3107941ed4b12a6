#pragma once
// The floating hit points above a boss.

#include "platform/scene/Behaviour.h"

namespace tw {

class SceneObject;
class SpriteRenderer;
class TextLabel3D;
class TypeRegistry;

/// A red plate with the boss's hit points on it. It counts up to a larger number over half a
/// second of physics steps, jumps down at once, and turns about the vertical axis to face the
/// main camera after every frame.
class BossHpLabel final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize();
    void SetHp(int hp);

    int CurrentHp() const { return _currentHp; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    Routine RefreshHpValue(int value);
    void SetValue(int value);
    void FindAndShowParts();

    Ref<SpriteRenderer> _labelBg;
    Ref<TextLabel3D> _label;
    RoutineHandle _refreshLabelCoroutine;
    int _currentHp = 0;
    Ref<SceneObject> _cameraTransform;
};

}  // namespace tw
