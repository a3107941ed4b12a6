#pragma once
// The main menu: its panels, the level grid, the sound switch and the way into the game.

#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

#include <string>
#include <vector>

namespace tw {

class GameData;
class SceneObject;
class TypeRegistry;
class UIButton;

/// Drives the menu scene. It shows one panel at a time (main, level grid, exit dialog over the main
/// panel, information, loading); every public operation is a click handler bound to a button of the
/// scene. On its first frame it enables the level buttons up to the stored "UnLockedLevels" and shows
/// the sound button that matches the stored switch. A level choice stores "SelectLevel", has the
/// level cloned ahead and loads the gameplay scene 1.5 seconds later. The back key (Escape) opens the
/// exit dialog from the main panel and goes back to the main panel from any other panel.
class Main_start final : public Behaviour {
public:
    static constexpr float LOADING_SECONDS = 1.5f;
    static void Reflect(TypeRegistry& registry);

    /* CLICK HANDLERS */
    void StartBtn();
    void Lvl_back();
    void LvlSelection(int b);
    void Exit_Pnl();
    void Exit_Yes();
    void Exit_No();
    void Set_pnl_Cross();
    void info_btn();
    void Info_back();
    void Sound_On();
    void Sound_Off();
    void Privacypolicy();
    void Rateus();
    void Rate_pnl();
    void Share();
    void Moregames();

    /* PANELS, for the autoplay bot and tests */
    SceneObject* MainPanel() const { return Main_Pnl.Get(); }
    SceneObject* LevelPanel() const { return Lvl_Pnl.Get(); }
    SceneObject* ExitPanel() const { return Ext_Pnl.Get(); }
    SceneObject* InfoPanel() const { return Info_pnl.Get(); }
    SceneObject* LoadPanel() const { return Load_pnl.Get(); }
    SceneObject* SoundOnButton() const { return SoundOn.Get(); }
    SceneObject* SoundOffButton() const { return SoundOff.Get(); }
    const std::vector<Ref<UIButton>>& LevelButtons() const { return LvlsARY; }

protected:
    void Start() override;
    void Update() override;

private:
    void EnableUnlockedLevels();
    void ShowSoundButtons(bool on);
    void SwitchSound(bool on);
    void GoBack();
    void Gameplay_start();

    Ref<SceneObject> Main_Pnl;
    Ref<SceneObject> Lvl_Pnl;
    Ref<SceneObject> Ext_Pnl;
    Ref<SceneObject> Info_pnl;
    Ref<SceneObject> Load_pnl;
    Ref<SceneObject> SoundOn;
    Ref<SceneObject> SoundOff;
    std::vector<Ref<UIButton>> LvlsARY;
    // The addresses the privacy-policy and rate buttons open: designer settings, not code.
    std::string _privacyPolicyLink;
    std::string _rateUsLink;
    // The levels the grid offers: the one chosen is cloned ahead during the loading seconds.
    AssetRef<GameData> _gameData;
};

}  // namespace tw
