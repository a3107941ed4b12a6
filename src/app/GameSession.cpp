#include "app/GameSession.h"

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "platform/assets/LoadErrors.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UISystem.h"

namespace tw {

GameSession::GameSession(const Options& options, const std::function<void(Engine&)>& addServers) : _options(options) {
    RegisterAllTypes();
    Random::Seed(options.seed);
    _engine = std::make_unique<Engine>(options.dataDir);
    _engine->AddSystem(std::make_unique<Display>());
    _engine->AddSystem(std::make_unique<PhysicsWorld>());
    // Headless runs stay silent and identical; a windowed one plays through the mixer, if a device opens.
    _engine->AddSystem(std::make_unique<AudioSystem>(
        options.headless ? std::unique_ptr<AudioOutput>(std::make_unique<NullAudioOutput>())
                         : MixerAudioOutput::Open()));
    if (options.autoplay) {
        _engine->AddSystem(std::make_unique<AutoplayBot>());
    }
    _engine->AddSystem(std::make_unique<UISystem>());
    if (addServers) {
        addServers(*_engine);
    }
    _engine->SetStore(PersistentStore::Open(options.prefs.empty() ? PersistentStore::DefaultPath() : options.prefs));
    if (StartInput()) {
        LoadFirstScene();
    }
}

GameSession::~GameSession() = default;

bool GameSession::StartInput() {
    if (!_options.input.empty()) {
        InputScriptLoad load = InputScript::Load(_options.input);
        if (!load.Ok()) {
            _error = "throngway: bad input script: " + load.Describe();
            return false;
        }
        _engine->SetInputScript(std::make_unique<ScriptedInputSource>(std::move(load.script)));
    }
    if (!_options.record.empty()) {
        auto recorder = std::make_unique<InputRecorder>(_options.record);
        if (!recorder->Ok()) {
            _error = "throngway: " + recorder->Error();
            return false;
        }
        _engine->SetInputRecorder(std::move(recorder));
    }
    return true;
}

bool GameSession::LoadFirstScene() {
    const std::string scene = _options.scene.empty() ? "Splash" : _options.scene;
    if (!_engine->HasScene(scene)) {
        _error = "throngway: there is no scene \"" + scene + "\" in " + _options.dataDir + "/scenes";
        return false;
    }
    LoadErrors errors;
    if (!_engine->LoadScene(scene, errors)) {
        _error = "throngway: the scene \"" + scene + "\" does not load:\n" + errors.Describe();
        return false;
    }
    return true;
}

void GameSession::RunHeadless() {
    Engine& engine = *_engine;
    const Clock& clock = engine.GetClock();
    for (;;) {
        if (_options.frames && clock.FrameCount() >= *_options.frames) {
            break;
        }
        if (_options.seconds && clock.GameTime() + 1e-9 >= *_options.seconds) {
            break;
        }
        if (engine.App().QuitRequested()) {
            Log::Info("The game quits");
            break;
        }
        engine.RunFrame(_options.dt);
    }
    Log::Flush();
}

}  // namespace tw
