/*
 * Runs the menu by switching scene objects on and off, from click handlers and from the Escape key
 * polled in Update. No variable records the current panel: GoBack works it out from which objects
 * are active. A level choice goes into the store and, after a delay, leads to the gameplay scene.
 * The sound handlers meet in SwitchSound, which saves the choice, swaps the buttons and applies
 * it.
 */
#include "shell/Main_start.h"

#include "core/GameData.h"
#include "level/LevelStock.h"
#include "level/StoreKeys.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/store/PersistentStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "shell/SceneNames.h"
#include "shell/SoundSwitch.h"

#include <string>

namespace tw {
namespace {

// A panel that resolves to null is skipped, so the handlers still work in a scene that lacks some
// panels.
void SetShown(const Ref<SceneObject>& panel, bool shown) {
    if (SceneObject* object = panel.Get()) {
        object->SetActive(shown);
    }
}

bool IsShown(const Ref<SceneObject>& panel) {
    const SceneObject* object = panel.Get();
    // Activity is asked of the whole hierarchy, so a panel under a hidden parent does not count as
    // shown.
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace

void Main_start::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Main_start>("Main_start")
        .Field("Main_Pnl", &Main_start::Main_Pnl)
        .Field("Lvl_Pnl", &Main_start::Lvl_Pnl)
        .Field("Ext_Pnl", &Main_start::Ext_Pnl)
        .Field("Info_pnl", &Main_start::Info_pnl)
        .Field("Load_pnl", &Main_start::Load_pnl)
        .Field("SoundOn", &Main_start::SoundOn)
        .Field("SoundOff", &Main_start::SoundOff)
        .Field("LvlsARY", &Main_start::LvlsARY)
        .Field("_privacyPolicyLink", &Main_start::_privacyPolicyLink)
        .Field("_rateUsLink", &Main_start::_rateUsLink)
        .Field("_gameData", &Main_start::_gameData)
        .Operation("StartBtn", &Main_start::StartBtn)
        .Operation("Lvl_back", &Main_start::Lvl_back)
        .Operation("LvlSelection", &Main_start::LvlSelection)
        .Operation("Exit_Pnl", &Main_start::Exit_Pnl)
        .Operation("Exit_Yes", &Main_start::Exit_Yes)
        .Operation("Exit_No", &Main_start::Exit_No)
        .Operation("Set_pnl_Cross", &Main_start::Set_pnl_Cross)
        .Operation("info_btn", &Main_start::info_btn)
        .Operation("Info_back", &Main_start::Info_back)
        .Operation("Sound_On", &Main_start::Sound_On)
        .Operation("Sound_Off", &Main_start::Sound_Off)
        .Operation("Privacypolicy", &Main_start::Privacypolicy)
        .Operation("Rateus", &Main_start::Rateus)
        .Operation("Rate_pnl", &Main_start::Rate_pnl)
        .Operation("Share", &Main_start::Share)
        .Operation("Moregames", &Main_start::Moregames);
}

void Main_start::Start() {
    Time::SetTimeScale(1.0f);
    EnableUnlockedLevels();
    // The buttons show the switch the player left, not the one the scene was laid out with.
    ShowSoundButtons(SoundSwitch::StoredIsOn());
}

void Main_start::Update() {
    if (Engine::Current().GetInput().GetKeyDown(Key::Escape)) {
        GoBack();
    }
}

void Main_start::EnableUnlockedLevels() {
    const PersistentStore& store = Engine::Current().Store();
    for (std::size_t i = 0; i < LvlsARY.size(); ++i) {
        UIButton* button = LvlsARY[i].Get();
        // The stored number is the highest enabled index, counted from 0: a stored 2 enables
        // buttons 0, 1 and 2. The cast keeps the comparison signed, so a stored -1 enables none
        // instead of turning into a huge unsigned value. Buttons above the limit are left as the
        // scene laid them out, not disabled, so they have to start out locked there.
        if (button != nullptr && static_cast<long long>(i) <= store.GetInt(StoreKeys::UNLOCKED_LEVELS)) {
            button->SetInteractable(true);
        }
    }
}

/* PANELS */

void Main_start::StartBtn() {
    SetShown(Lvl_Pnl, true);
    SetShown(Main_Pnl, false);
}

void Main_start::Lvl_back() {
    SetShown(Lvl_Pnl, false);
    SetShown(Main_Pnl, true);
}

void Main_start::Exit_Pnl() {
    SetShown(Ext_Pnl, true);
}

void Main_start::Exit_Yes() {
    Engine::Current().App().Quit();
}

void Main_start::Exit_No() {
    SetShown(Ext_Pnl, false);
    // Exit_Pnl leaves the main panel active, so showing it here changes nothing on that path; it
    // makes sure the main panel is up whichever way this handler was reached.
    SetShown(Main_Pnl, true);
}

void Main_start::Set_pnl_Cross() {
    Exit_No();
}

void Main_start::info_btn() {
    SetShown(Main_Pnl, false);
    SetShown(Info_pnl, true);
}

void Main_start::Info_back() {
    SetShown(Main_Pnl, true);
    SetShown(Info_pnl, false);
}

void Main_start::GoBack() {
    // This test comes first so that Escape cannot bring a menu panel back while the delayed scene
    // load is pending.
    if (IsShown(Load_pnl)) {
        return;  // the level is on its way: there is nothing to go back to
    }
    // The exit dialog has to be tested before the main panel, because both are active while it
    // shows. With the order reversed, Escape would open the dialog again instead of closing it.
    if (IsShown(Ext_Pnl)) {
        Exit_No();
    } else if (IsShown(Lvl_Pnl)) {
        Lvl_back();
    } else if (IsShown(Info_pnl)) {
        Info_back();
    } else if (IsShown(Main_Pnl)) {
        Exit_Pnl();
    }
}

/* LEVELS */

void Main_start::LvlSelection(int b) {
    // The choice is written before the delayed load is set up, so it is already in the store when
    // the gameplay scene is requested.
    Engine::Current().Store().SetInt(StoreKeys::SELECT_LEVEL, b);
    if (const GameData* data = _gameData.Get()) {
        LevelStock::StockChosen(*data, b);  // the loading seconds clone it, so its load only wakes it
    }
    SetShown(Lvl_Pnl, false);
    SetShown(Load_pnl, true);
    Invoke([this] { Gameplay_start(); }, LOADING_SECONDS);
}

void Main_start::Gameplay_start() {
    Engine::Current().RequestSceneLoad(SceneNames::GAMEPLAY);
}

/* SOUND */

void Main_start::Sound_On() {
    SwitchSound(true);
}

void Main_start::Sound_Off() {
    SwitchSound(false);
}

void Main_start::SwitchSound(bool on) {
    SoundSwitch::Store(on);
    ShowSoundButtons(on);
    SoundSwitch::Apply(on);
    // Reads the value back from the store rather than printing the argument, so the log shows 1 or
    // 0 as saved; this relies on Store having run first.
    Log::Info(std::to_string(Engine::Current().Store().GetInt(StoreKeys::SOUND_STATE)));
}

void Main_start::ShowSoundButtons(bool on) {
    // The visible button offers the opposite of the present state: with sound on, only SoundOff
    // shows, and the other way round.
    SetShown(SoundOn, !on);
    SetShown(SoundOff, on);
}

/* LINKS AND THE REST */

void Main_start::Privacypolicy() {
    Engine::Current().App().OpenLink(_privacyPolicyLink);
}

void Main_start::Rateus() {
    Engine::Current().App().OpenLink(_rateUsLink);
}

void Main_start::Rate_pnl() {}

void Main_start::Share() {}

void Main_start::Moregames() {}

}  // namespace tw
