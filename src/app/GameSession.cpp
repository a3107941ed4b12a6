#include "app/GameSession.h"

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "app/RunReport.h"
#include "app/RunStats.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "platform/assets/LoadErrors.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <csignal>

namespace tw {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

}  // namespace

GameSession::GameSession(const Options& options, const std::function<void(Engine&)>& addServers) : _options(options) {
    RegisterAllTypes();
    // Printed so that any run can be played again with --seed.
    Log::Info("seed " + std::to_string(options.seed));
    Random::Seed(options.seed);
    _engine = std::make_unique<Engine>(options.dataDir);
    // A headless run has no frame deadline to keep: men are cloned when they are needed.
    _engine->SetWorksAhead(!options.headless);
    _engine->AddSystem(std::make_unique<Display>());
    _engine->AddSystem(std::make_unique<PhysicsWorld>());
    // Headless runs stay silent and identical; a windowed one plays through the mixer, if a device opens.
    _engine->AddSystem(std::make_unique<AudioSystem>(
        options.headless ? std::unique_ptr<AudioOutput>(std::make_unique<NullAudioOutput>(false))
                         : MixerAudioOutput::Open()));
    if (options.autoplay) {
        _engine->AddSystem(std::make_unique<AutoplayBot>());
    }
    _engine->AddSystem(std::make_unique<UISystem>());
    if (options.stats) {
        _engine->AddSystem(std::make_unique<RunStats>(*_engine));
    }
    if (!StartInputBindings()) {
        return;
    }
    if (addServers) {
        addServers(*_engine);
    }
    _engine->SetStore(
        PersistentStore::Open(options.prefs.empty() ? PersistentStore::DefaultPath() : options.prefs));
    _report = std::make_unique<RunReport>(_engine->GetClock());
    if (StartInput() && LoadFirstScene()) {
        CheckPlayable();
    }
}

GameSession::~GameSession() = default;

bool GameSession::StartInputBindings() {
    // After the UI, so that a press on a button never becomes a stick or an orbit drag.
    LoadErrors errors;
    std::optional<InputBindings> bindings = InputBindings::Load(_engine->Assets(), errors);
    if (!bindings) {
        _error = "throngway: the input bindings do not load:\n" + errors.Describe();
        return false;
    }
    _engine->AddSystem(std::make_unique<InputAxes>(std::move(*bindings)));
    return true;
}

bool GameSession::StartInput() {
    if (!_options.input.empty()) {
        InputScriptLoad load = InputScript::Load(_options.input);
        if (!load.Ok()) {
            // A few lines say what is wrong; a file of junk must not bury the terminal in them.
            constexpr std::size_t SHOWN = 5;
            _error = "throngway: bad input script:";
            for (std::size_t i = 0; i < std::min(load.errors.size(), SHOWN); ++i) {
                _error += (i == 0 ? " " : "\n") + load.errors[i].Describe();
            }
            if (load.errors.size() > SHOWN) {
                _error += "\n(and " + std::to_string(load.errors.size() - SHOWN) + " more bad lines)";
            }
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

bool GameSession::CheckPlayable() {
    // A game scene whose data holds no level would only show its error and idle for ever.
    for (const GameCore* core : _engine->ActiveScene().FindAll<GameCore>()) {
        const GameData* data = core->GameData().Get();
        if (data != nullptr && data->LevelPrefabs().empty()) {
            _error = "throngway: the game data of " + _options.dataDir +
                     " has no levels (_levelPrefabs is empty): there is nothing to play";
            return false;
        }
    }
    return true;
}

void GameSession::RunHeadless() {
    Engine& engine = *_engine;
    const Clock& clock = engine.GetClock();
    // Ctrl+C ends a run without a limit as the game's own quit does, summary and all.
    std::signal(SIGINT, OnInterrupt);
    for (;;) {
        if (_options.frames && clock.FrameCount() >= *_options.frames) {
            break;
        }
        if (_options.seconds && clock.GameTime() + 1e-9 >= *_options.seconds) {
            break;
        }
        if (engine.App().QuitRequested() || interrupted != 0) {
            Log::Info("The game quits");
            break;
        }
        engine.RunFrame(_options.dt);
    }
    std::signal(SIGINT, SIG_DFL);
    LogSummary();
    if (const RunStats* stats = engine.FindSystem<RunStats>()) {
        Log::Info(stats->Final());
    }
    Log::Flush();
}

void GameSession::LogSummary() const {
    Log::Info(_report->Summary());
}

}  // namespace tw
