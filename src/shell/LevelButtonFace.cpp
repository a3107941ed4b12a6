/*
 * Mirrors the pressable state of the UIButton on the same object into colours and a lock object.
 * OnEnable paints at once; LateUpdate then compares the button with the last state painted and
 * repaints only on a change, so code that enables the button need not notify this one.
 */
#include "shell/LevelButtonFace.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace tw {

void LevelButtonFace::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<LevelButtonFace>("LevelButtonFace")
        .Field("_face", &LevelButtonFace::_face)
        .Field("_number", &LevelButtonFace::_number)
        .Field("_lock", &LevelButtonFace::_lock)
        .Field("_unlockedColor", &LevelButtonFace::_unlockedColor)
        .Field("_lockedColor", &LevelButtonFace::_lockedColor)
        .Field("_numberColor", &LevelButtonFace::_numberColor)
        .Field("_lockedNumberColor", &LevelButtonFace::_lockedNumberColor);
}

void LevelButtonFace::OnEnable() {
    Show(IsUnlocked());
}

void LevelButtonFace::LateUpdate() {
    // An empty _shownUnlocked compares unequal to both true and false, so it leads to a repaint as
    // well.
    if (const bool unlocked = IsUnlocked(); _shownUnlocked != unlocked) {
        Show(unlocked);
    }
}

bool LevelButtonFace::IsUnlocked() const {
    const UIButton* button = GetSceneObject().GetBehaviour<UIButton>();
    // An object without a UIButton counts as locked.
    return button != nullptr && button->Interactable();
}

void LevelButtonFace::Show(bool unlocked) {
    _shownUnlocked = unlocked;
    if (UIImage* face = _face.Get()) {
        face->SetColor(unlocked ? _unlockedColor : _lockedColor);
    }
    if (UIText* number = _number.Get()) {
        number->SetColor(unlocked ? _numberColor : _lockedNumberColor);
    }
    if (SceneObject* lock = _lock.Get()) {
        lock->SetActive(!unlocked);
    }
}

}  // namespace tw
