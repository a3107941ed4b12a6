/*
 * Shows and hides a panel in answer to a scene button or the Escape key, and can quit the
 * application. Start resets the time scale and looks up the button by the name in the game data;
 * Update then polls Escape each frame. The button only opens the panel, whereas Escape toggles it.
 */
#include "shell/GameManager.h"

#include "core/GameData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"

namespace tw {

void GameManager::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<GameManager>("GameManager")
        .Field("Pause_Panel", &GameManager::Pause_Panel)
        .Field("gameData", &GameManager::gameData)
        .Operation("Pause", &GameManager::Pause)
        .Operation("Continue", &GameManager::Continue)
        .Operation("Home", &GameManager::Home);
}

void GameManager::Start() {
    // Clears any time scale left by whatever ran before this object started.
    Time::SetTimeScale(1.0f);
    ListenToPauseButton();
}

void GameManager::ListenToPauseButton() {
    const GameData* data = gameData.Get();
    if (data == nullptr) {
        Log::Error("The game manager has no game data: the pause button does nothing", this);
        return;
    }
    // Only the first button with the matching name gets the listener; the search ends there.
    for (UIButton* button : GetSceneObject().GetScene()->FindAll<UIButton>()) {
        if (button->GetSceneObject().Name() == data->Pause) {
            // The button may outlast this manager, so the listener checks a Ref instead of
            // capturing a bare pointer.
            const Ref<GameManager> self(this);
            button->AddClickListener([self] {
                if (GameManager* manager = self.Get()) {
                    manager->Pause();
                }
            });
            return;
        }
    }
    Log::Warning("There is no pause button \"" + data->Pause + "\" in the scene", this);
}

void GameManager::Update() {
    if (!Engine::Current().GetInput().GetKeyDown(Key::Escape)) {
        return;
    }
    // The panel's own active flag is the only record of the state, so hiding it by other means
    // cannot leave the toggle out of step. With no panel set, Escape goes to Pause, which then
    // does nothing.
    const SceneObject* panel = Pause_Panel.Get();
    if (panel != nullptr && panel->ActiveSelf()) {
        Continue();
    } else {
        Pause();
    }
}

void GameManager::Pause() {
    if (SceneObject* panel = Pause_Panel.Get()) {
        panel->SetActive(true);
    }
}

void GameManager::Continue() {
    if (SceneObject* panel = Pause_Panel.Get()) {
        panel->SetActive(false);
    }
    // Runs even without a panel, so continuing restores normal speed either way.
    Time::SetTimeScale(1.0f);
}

void GameManager::Home() {
    Engine::Current().App().Quit();
}

}  // namespace tw
