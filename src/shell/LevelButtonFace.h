#pragma once
// How a level button shows that it is locked.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

#include <optional>

namespace tw {

class SceneObject;
class TypeRegistry;
class UIImage;
class UIText;

/// Dresses the level button on its object after its state: while the button cannot be pressed its
/// face turns the locked colour, its number fades and the lock shows; once the menu enables it, the
/// face takes the unlocked colour, the number is bright and the lock goes.
class LevelButtonFace final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool IsUnlocked() const;
    void Show(bool unlocked);

    Ref<UIImage> _face;
    Ref<UIText> _number;
    Ref<SceneObject> _lock;
    Rgba _unlockedColor{1.0f, 0.62f, 0.11f, 1.0f};
    Rgba _lockedColor{0.62f, 0.66f, 0.74f, 1.0f};
    Rgba _numberColor{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba _lockedNumberColor{1.0f, 1.0f, 1.0f, 0.55f};
    std::optional<bool> _shownUnlocked;
};

}  // namespace tw
