#pragma once
// A man who stands in a free-roam scene and watches, wearing the expression a designer gave him.

#include "cosmetics/FaceType.h"
#include "crowd/AnimationType.h"
#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class FacePicker;
class GameData;
class TypeRegistry;

/// On the root of a man standing alone (a nested man template): on its first frame it sets the man up
/// with the game data's clips and plays `_animation` from a random point of it, and puts on `_face`
/// through the man's face picker. The face is the designer's, not the moment's, so the man's FaceMood
/// is switched off; he still blinks as the moods make the men blink. A face the man does not have is
/// reported and he keeps the one he wears.
class Onlooker final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    AssetRef<GameData> _gameData;
    AnimationType _animation = AnimationType::Idle;
    FaceType _face = FaceType::Usual;

protected:
    void Start() override;
    void Update() override;

private:
    void PlayAnimation();
    void PutOnFace();

    Ref<FacePicker> _picker;
    float _blinkTimer = 0.0f;
};

}  // namespace tw
