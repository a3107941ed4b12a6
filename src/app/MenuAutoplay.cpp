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

}  // namespace

bool MenuAutoplay::Drive(Input& input) {
    const Main_start* menu = Engine::Current().ActiveScene().FindFirst<Main_start>();
    if (menu == nullptr) {
        _seen.clear();
        return false;
    }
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
        _seen.clear();
    }
}

std::string MenuAutoplay::HighestUnlockedLevel(const Main_start& menu) {
    std::string highest;
    for (const Ref<UIButton>& ref : menu.LevelButtons()) {
        if (const UIButton* button = ref.Get(); button != nullptr && button->CanBeClicked()) {
            highest = button->GetSceneObject().Name();
        }
    }
    return highest;
}

}  // namespace tw
