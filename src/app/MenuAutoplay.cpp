/*
 * Gets an autoplay run through the main menu by tapping buttons by name. Drive looks at which
 * panel is up and picks a button, and TapAfterReading taps it once it has been up for the reading
 * time. While the menu shows, Drive returns true even on frames without a tap, which keeps the
 * road bot off the input.
 */
#include "app/MenuAutoplay.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "shell/Main_start.h"

namespace tw {
namespace {

// As long as the road bot reads a message before it taps.
constexpr double READING_SECONDS = 0.9;
constexpr const char* PLAY_BUTTON = "PlayButton";

bool IsShown(const SceneObject* panel) {
    return panel != nullptr && panel->ActiveInHierarchy();
}

// Inactive objects included: the menu may be hidden when the scene arrives and shown later.
Main_start* FindMenu(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (Main_start* menu = scene.Root(i)->GetBehaviourInChildren<Main_start>(true)) {
            return menu;
        }
    }
    return nullptr;
}

}  // namespace

bool MenuAutoplay::Drive(Input& input) {
    const Main_start* menu = ShownMenu();
    if (menu == nullptr) {
        _seen.clear();
        return false;
    }
    // Checked ahead of the other panels: while either is up nothing is tapped, and a wait in
    // progress is dropped.
    if (IsShown(menu->LoadPanel()) || IsShown(menu->ExitPanel())) {
        _seen.clear();
    } else if (IsShown(menu->LevelPanel())) {
        const std::string level = HighestUnlockedLevel(*menu);
        if (!level.empty()) {
            TapAfterReading(input, level, "in the level grid");
        }
    } else if (IsShown(menu->MainPanel())) {
        TapAfterReading(input, PLAY_BUTTON, "on the main menu");
    }
    return true;
}

const Main_start* MenuAutoplay::ShownMenu() {
    // The menu is looked for once per scene, not every frame: the game's scenes are searched in full.
    Engine& engine = Engine::Current();
    // A search that found no menu is remembered as well, so it is not repeated until the serial
    // changes.
    if (_searchedScene != engine.ActiveSceneSerial()) {
        _searchedScene = engine.ActiveSceneSerial();
        _menuOfScene = FindMenu(engine.ActiveScene());
    }
    const Main_start* menu = _menuOfScene.Get();
    return menu != nullptr && menu->GetSceneObject().ActiveInHierarchy() ? menu : nullptr;
}

void MenuAutoplay::TapAfterReading(Input& input, const std::string& button, const std::string& what) {
    const double now = Time::GameTime();
    if (_seen != button) {
        _seen = button;
        _seenAt = now;
        return;
    }
    if (now - _seenAt >= READING_SECONDS) {
        Log::Info("[Autoplay] taps \"" + button + "\" " + what);
        input.TapButton(button);
        // Without this, a button still up would be tapped again in the very next frame.
        _seen.clear();
    }
}

std::string MenuAutoplay::HighestUnlockedLevel(const Main_start& menu) {
    std::string highest;
    for (const Ref<UIButton>& ref : menu.LevelButtons()) {
        // The last clickable button wins, so the list has to run from the lowest level to the
        // highest: with the first three open, the third is returned. With none open the name stays
        // empty and Drive taps nothing.
        if (const UIButton* button = ref.Get(); button != nullptr && button->CanBeClicked()) {
            highest = button->GetSceneObject().Name();
        }
    }
    return highest;
}

}  // namespace tw
