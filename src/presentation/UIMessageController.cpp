#include "presentation/UIMessageController.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "level/StoreKeys.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "presentation/UIMessage.h"

#include <cmath>
#include <limits>

namespace tw {
namespace {

const char* const CURTAINS_NAME = "Curtains";
const Rgba CURTAINS_COLOR{0.0f, 0.0f, 0.0f, 0.9f};
// Far enough below the screen that the panel is out of sight wherever its template puts its parts.
constexpr float SPAWN_SCREEN_HEIGHTS = 2.5f;

const char* const TUTORIAL_TEXT = "Swipe <#FFF700>LEFT</color> and <#FFF700>RIGHT</color> to move";
const char* const TUTORIAL_BUTTON = "OK";
const char* const START_BUTTON = "START";
const char* const REWARD_BUTTON = "NEXT LEVEL";
const char* const REPLAY_TEXT = "<#F400FF>OOPS!</color>\nTry again!";
const char* const REPLAY_BUTTON = "REPLAY";

std::string StartText(long long levelNumber) {
    return "<#FFF700>LEVEL " + std::to_string(levelNumber) + "</color>\n\nTap the button to start!";
}

std::string RewardText(int reward) {
    return "GET <#F400FF>" + std::to_string(reward) + " GEMS</color>\nand go to the next level!";
}

PersistentStore& Store() {
    return Engine::Current().Store();
}

}  // namespace

UIMessageController::UIMessageController()
    : _messageSpawnPos(0.0f, -SPAWN_SCREEN_HEIGHTS * static_cast<float>(Screen::Height())) {}

void UIMessageController::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<UIMessageController>("UIMessageController")
        .Field("_curtains", &UIMessageController::_curtains);
}

/* LIFECYCLE */

void UIMessageController::Initialize(const AssetRef<GameData>& gameData) {
    if (!_curtains) {
        _curtains = CreateCurtains();
    }
    _gameData = gameData;
    const GameData* data = _gameData.Get();
    _oneButtonMessage = data != nullptr ? Instantiate(data->OneButtonMessage(), &GetSceneObject()) : nullptr;
    if (UIMessage* panel = _oneButtonMessage.Get()) {
        panel->GetSceneObject().SetActive(false);
    } else {
        Log::Error(
            "UIMessageController: Game Data has no OneButtonMessage template, so no message can be shown",
            this);
    }
    _isTutorialShown = Store().GetInt(StoreKeys::TUTORIAL_IS_SHOWN) == 1;

    GameEvents::OnLevelLoad.Subscribe(this, &UIMessageController::ShowLevelStartMessage);
    GameEvents::OnLevelEnd.Subscribe(this, &UIMessageController::ShowCollectLevelRewardMessage);
    GameEvents::OnGameLoose.Subscribe(this, &UIMessageController::ShowReplayMessage);
}

void UIMessageController::DeInitialize() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &UIMessageController::ShowLevelStartMessage);
    GameEvents::OnLevelEnd.Unsubscribe(this, &UIMessageController::ShowCollectLevelRewardMessage);
    GameEvents::OnGameLoose.Unsubscribe(this, &UIMessageController::ShowReplayMessage);
}

UIMessage* UIMessageController::Message() const {
    return _oneButtonMessage.Get();
}
UIImage* UIMessageController::Curtains() const {
    return _curtains.Get();
}

/* HANDLERS */

void UIMessageController::ShowLevelStartMessage(const Level& /*lvl*/) {
    if (!_isTutorialShown) {
        ShowTutorialMessage();
    } else {
        ShowStartMessage();
    }
}

void UIMessageController::ShowCollectLevelRewardMessage(int reward) {
    ShowOneButtonMessage(RewardText(reward), REWARD_BUTTON,
                         [reward] { GameEvents::CollectLevelReward(reward); });
    // The unlock does not wait for the button, and happens even when the message was dropped.
    UnlockNextLevel();
}

void UIMessageController::ShowReplayMessage() {
    ShowOneButtonMessage(REPLAY_TEXT, REPLAY_BUTTON, &GameEvents::ReplayBtn);
}

/* MESSAGES */

void UIMessageController::ShowTutorialMessage() {
    const Ref<UIMessageController> self(this);
    ShowOneButtonMessage(TUTORIAL_TEXT, TUTORIAL_BUTTON, [self] {
        UIMessageController* controller = self.Get();
        if (controller == nullptr) {
            return;
        }
        controller->_isTutorialShown = true;
        Store().SetInt(StoreKeys::TUTORIAL_IS_SHOWN, 1);
        controller->ShowStartMessage();
    });
}

void UIMessageController::ShowStartMessage() {
    ShowOneButtonMessage(StartText(static_cast<long long>(Store().GetInt(StoreKeys::SELECT_LEVEL)) + 1),
                         START_BUTTON, &GameEvents::LevelStartClick);
}

void UIMessageController::UnlockNextLevel() {
    const int unlocked = Store().GetInt(StoreKeys::UNLOCKED_LEVELS);
    // A stored count already at the largest number stays there rather than wrapping round.
    if (unlocked == Store().GetInt(StoreKeys::SELECT_LEVEL) && unlocked < std::numeric_limits<int>::max()) {
        Store().SetInt(StoreKeys::UNLOCKED_LEVELS, unlocked + 1);
    }
}

UIImage* UIMessageController::CreateCurtains() {
    SceneObject& object = GetSceneObject().GetScene()->CreateObject(CURTAINS_NAME, &GetSceneObject());
    object.SetLocalPosition(Vec3(0.0f));
    // Stretched over the whole canvas rather than sized once in pixels: the layout is scaled from its
    // reference size, and the window may be resized, and either would leave part of the screen bare.
    UIRect* rect = object.AddBehaviour<UIRect>();
    rect->SetSize(Vec2(0.0f));
    rect->SetStretch(true);
    UIImage* curtains = object.AddBehaviour<UIImage>();
    curtains->SetColor(CURTAINS_COLOR);
    return curtains;
}

void UIMessageController::ShowOneButtonMessage(std::string messageText, std::string buttonText,
                                               std::function<void()> tapAction) {
    if (_isMessageActive || !_oneButtonMessage) {
        return;
    }
    // A rise left running by an early tap would keep lifting the panel of this message past its place.
    StopRoutine(_rise);
    _rise = StartRoutine(RiseMessage(std::move(messageText), std::move(buttonText), std::move(tapAction)));
}

Routine UIMessageController::RiseMessage(std::string messageText, std::string buttonText,
                                         std::function<void()> tapAction) {
    const Ref<UIMessage> message = _oneButtonMessage;
    _isMessageActive = true;
    message->GetSceneObject().SetLocalPosition(Vec3(_messageSpawnPos.x, _messageSpawnPos.y, 0.0f));
    const Ref<UIMessageController> self(this);
    message->Initialize(messageText, buttonText, [self, tapAction = std::move(tapAction)] {
        if (UIMessageController* controller = self.Get()) {
            controller->HideMessage();
        }
        // The flag is down before the action runs, so a message the action asks for is shown.
        if (tapAction) {
            tapAction();
        }
    });
    message->GetSceneObject().SetActive(true);
    if (UIImage* curtains = _curtains.Get()) {
        curtains->GetSceneObject().SetActive(true);
    }

    // One rise per fixed step, so the rise lasts the same time at any frame rate.
    const float liftStepsCount = _gameData->ShowMessageDuration() / Time::FixedDeltaTime();
    const float liftStep = std::fabs(_messageSpawnPos.y) / liftStepsCount;
    for (int i = 0; static_cast<float>(i) < liftStepsCount; ++i) {
        SceneObject* panel = message ? &message->GetSceneObject() : nullptr;
        if (panel == nullptr) {
            co_return;
        }
        panel->SetLocalPosition(panel->LocalPosition() + Vec3(0.0f, liftStep, 0.0f));
        co_await NextFixedStep{};
    }
}

void UIMessageController::HideMessage() {
    if (UIMessage* message = _oneButtonMessage.Get()) {
        message->GetSceneObject().SetActive(false);
    }
    if (UIImage* curtains = _curtains.Get()) {
        curtains->GetSceneObject().SetActive(false);
    }
    _isMessageActive = false;
}

}  // namespace tw
