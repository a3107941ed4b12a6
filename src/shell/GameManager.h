#pragma once
// The pause panel of the gameplay scene.

#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace tw {

class GameData;
class SceneObject;
class TypeRegistry;

/// Runs the pause panel: the pause button named by `GameData.Pause` shows it, its buttons go on with
/// the game or quit the application. The time scale is not touched while the panel shows: the game
/// goes on behind it. The back key (Escape) shows the panel, and a second press goes on with the game.
class GameManager final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /* CLICK HANDLERS */
    void Pause();
    void Continue();
    void Home();

    SceneObject* PausePanel() const { return Pause_Panel.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ListenToPauseButton();

    Ref<SceneObject> Pause_Panel;
    AssetRef<GameData> gameData;
};

}  // namespace tw
