#pragma once
// The root behaviour of the gameplay scene.

#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class CameraController;
class FightController;
class FxSpawner;
class GameData;
class InputManager;
class LevelLoader;
class PlayerCrowdMover;
class TypeRegistry;
class UIMessageController;

/// When created it builds the gameplay interface and adds the managers to its own object; on its
/// first frame it initialises them in a fixed order (which is also the order their handlers run
/// in on every shared event) and starts the game; from then on it turns every frame into the
/// hub's tick. Disabled, it tears the managers down.
class GameCore final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    const AssetRef<tw::GameData>& GameData() const { return _gameData; }
    bool AllComponentsInitialized() const { return _allComponentsInitialized; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void InitializeManagers();
    void DeInitializeManagers();
    void StartGame();

    AssetRef<tw::GameData> _gameData;
    Ref<InputManager> _inputManager;
    Ref<CameraController> _camCtrl;
    Ref<LevelLoader> _levelLoader;
    Ref<UIMessageController> _uiMessageController;
    Ref<PlayerCrowdMover> _mover;
    Ref<FightController> _fightController;
    Ref<FxSpawner> _fxSpawner;
    bool _allComponentsInitialized = false;
};

}  // namespace tw
