/*
 * Sets up the gameplay scene in two steps and then drives it through the event hub. Awake clones
 * the interface and adds the managers; Start checks what Awake could not guarantee, initialises
 * the managers and raises the game start. The flag _allComponentsInitialized joins the phases: it
 * is set after the last Initialize, lets Update raise ticks, and is cleared by the teardown, which
 * does nothing while it is false.
 */
#include "core/GameCore.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "core/InputManager.h"
#include "crowd/PlayerCrowdMover.h"
#include "fight/FightController.h"
#include "level/LevelLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "presentation/CameraController.h"
#include "presentation/FxSpawner.h"
#include "presentation/UIMessageController.h"

namespace tw {

void GameCore::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<GameCore>("GameCore").Field("_gameData", &GameCore::_gameData);
}

void GameCore::Awake() {
    const tw::GameData* data = _gameData.Get();
    // Leaving here adds no managers, and Start then stops at its own check.
    if (data == nullptr) {
        Log::Error("The game core has no Game Data", this);
        return;
    }
    // A failed clone, or one without a UIMessageController beneath it, leaves the reference empty
    // for Start to report.
    if (SceneObject* ui = Instantiate(data->UIPrefab(), &GetSceneObject())) {
        _uiMessageController = ui->GetBehaviourInChildren<UIMessageController>();
    }
    SceneObject& self = GetSceneObject();
    _inputManager = self.AddBehaviour<InputManager>();
    _camCtrl = self.AddBehaviour<CameraController>();
    _levelLoader = self.AddBehaviour<LevelLoader>();
    _mover = self.AddBehaviour<PlayerCrowdMover>();
    _fightController = self.AddBehaviour<FightController>();
    _fxSpawner = self.AddBehaviour<FxSpawner>();
}

void GameCore::Start() {
    if (!_gameData || !_uiMessageController) {
        Log::Error("The game core cannot start: it needs Game Data whose UI template holds the messages", this);
        return;
    }
    // The managers come first because the game start reaches only handlers already subscribed.
    InitializeManagers();
    StartGame();
}

void GameCore::InitializeManagers() {
    const tw::GameData& data = *_gameData;
    _inputManager->Initialize();
    _uiMessageController->Initialize(_gameData);
    _fxSpawner->Initialize(_gameData, data.FxLifeDuration(), data.KillFxColorRandomizer());
    // Adjacent floats: swapping the speeds would still compile.
    _mover->Initialize(data.PlayerCrowdSpeed(), data.ManSpeed(), data.ManRotSpeed(), data);
    _fightController->Initialize(_gameData);
    _levelLoader->Initialize(_gameData);
    _camCtrl->Initialize(data.CameraGameOffset(), data.CameraFightOffset(), data.CameraSpeed());
    _allComponentsInitialized = true;
}

void GameCore::StartGame() { GameEvents::GameStart(); }

void GameCore::Update() {
    if (_allComponentsInitialized) {
        GameEvents::GameUpdate(Time::DeltaTime());
    }
}

void GameCore::OnDisable() { DeInitializeManagers(); }

// Each reference is tested because a manager may already have been destroyed.
void GameCore::DeInitializeManagers() {
    if (!_allComponentsInitialized) {
        return;
    }
    if (InputManager* input = _inputManager.Get()) input->DeInitialize();
    if (UIMessageController* messages = _uiMessageController.Get()) messages->DeInitialize();
    if (LevelLoader* loader = _levelLoader.Get()) loader->DeInitialize();
    if (CameraController* camera = _camCtrl.Get()) camera->DeInitialize();
    if (FightController* fights = _fightController.Get()) fights->DeInitialize();
    if (FxSpawner* effects = _fxSpawner.Get()) effects->DeInitialize();
    if (PlayerCrowdMover* mover = _mover.Get()) mover->DeInitialize();
    _allComponentsInitialized = false;
}

}  // namespace tw
