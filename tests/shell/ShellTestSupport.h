#pragma once
// What the shell tests share: the game's own scenes on an engine with the game's servers.

#include "app/GameTypes.h"
#include "core/GameEvents.h"
#include "platform/assets/LoadErrors.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::test {

/// An engine on the shipped data folder, with the display, audio (a silent output that remembers
/// every call) and UI servers, as the headless game runs.
class ShellWorld {
public:
    static constexpr float DT = 1.0f / 60.0f;

    ShellWorld() : engine((RegisterAllTypes(), THRONGWAY_DEFAULT_DATA_DIR)) {
        engine.AddSystem(std::make_unique<Display>());
        auto output = std::make_unique<NullAudioOutput>();
        audioOutput = output.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(output)));
        engine.AddSystem(std::make_unique<UISystem>());
    }
    ~ShellWorld() { GameEvents::Clear(); }

    void Load(const std::string& scene) {
        LoadErrors errors;
        ASSERT_TRUE(engine.LoadScene(scene, errors)) << errors.Describe();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(DT);
        }
    }
    void Seconds(double seconds) {
        const double end = engine.GetClock().GameTime() + seconds;
        while (engine.GetClock().GameTime() + 1e-9 < end) {
            engine.RunFrame(DT);
        }
    }
    /// Taps the named button as a finger would (through the UI's scripted taps) and runs the frame.
    void Tap(const std::string& button) {
        engine.GetInput().TapButton(button);
        engine.RunFrame(DT);
    }
    /// Presses and releases a key over two frames.
    void Press(Key key) {
        engine.GetInput().SetKey(key, true);
        engine.RunFrame(DT);
        engine.GetInput().SetKey(key, false);
        engine.RunFrame(DT);
    }
    template <class T>
    T* Find() {
        return engine.ActiveScene().template FindFirst<T>();
    }
    template <class T>
    T* FindKept() {
        return engine.PersistentScene().template FindFirst<T>();
    }
    AudioSystem& Audio() { return *engine.FindSystem<AudioSystem>(); }

    Engine engine;
    NullAudioOutput* audioOutput = nullptr;
};

/// Whether the object is there and shown.
inline bool Shown(const SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace tw::test
