/*
 * Owns the services, systems and two scenes of a running game and drives them frame by frame.
 * RunFrame gathers input, runs the fixed steps, then the updates, routines and late updates,
 * removes destroyed objects and lets the systems end the frame. Only after that does it spend
 * spare time on freeing and cloning, and last of all it carries out a requested scene load, so a
 * scene is not swapped by such a request while its callbacks run. Engines can nest: each remembers
 * the one that was current before it and restores it on destruction.
 */
#include "platform/engine/Engine.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/engine/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/services/AdService.h"
#include "platform/services/Application.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace tw {
namespace {
// Incremented before use, so serials start at 1 and the 0 in FindSystem's empty cache matches no
// engine. A serial also tells apart two engines that happen to get the same address.
std::uint64_t g_engines = 0;

// At the end of a frame, what the frame has left of this (and never more than the slice below)
// goes to freeing destroyed hierarchies, then to cloning men ahead; each gets one at least.
constexpr double SPARE_FRAME_SECONDS = 0.0008;
constexpr double SPARE_SLICE_SECONDS = 0.0003;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

Engine::Engine(const std::filesystem::path& dataDir)
    : _assets(std::make_unique<AssetDatabase>(dataDir)),
      _store(PersistentStore::Open(":memory:")),
      _input(std::make_unique<Input>()),
      _application(std::make_unique<Application>()),
      _ads(std::make_unique<RecordingAdService>()),
      _persistentScene(std::make_unique<Scene>("Persistent", true)),
      _activeScene(std::make_unique<Scene>("Untitled", true)),
      _previous(s_current),
      _serial(++g_engines) {
    // The members above were built while the previous engine, if there was one, was still current.
    s_current = this;
    Clock::s_current = &_clock;
}

Engine::~Engine() {
    // Scenes go first, while routines and systems can still be reached from their callbacks.
    _activeScene.reset();
    _persistentScene.reset();
    _stock.Clear();        // its clones never woke: nothing of theirs is registered anywhere
    _graveyard.FreeAll();  // while the systems their destructors may tell are still there
    _systems.clear();
    // The recorder and assets go before the log flush and while this engine is still current.
    _inputRecorder.reset();
    _assets.reset();
    Log::Flush();
    // Nested engines must be destroyed in reverse order of construction, or this would bring back
    // an engine that is already gone.
    s_current = _previous;
    Clock::s_current = _previous != nullptr ? &_previous->_clock : nullptr;
}

// Needs a running engine; code that may run without one asks TryCurrent and checks for null.
Engine& Engine::Current() {
    assert(s_current != nullptr && "no engine is running");
    return *s_current;
}

Engine* Engine::TryCurrent() { return s_current; }

// Null is ignored, so Store() has an object to refer to. Setting a new store destroys the old one,
// and references to it with it.
void Engine::SetStore(std::unique_ptr<PersistentStore> store) {
    if (store) {
        _store = std::move(store);
    }
}

// Null is accepted here and ends the scripted input, since RunFrame checks the pointer before
// using it.
void Engine::SetInputScript(std::unique_ptr<ScriptedInputSource> source) { _inputScript = std::move(source); }

void Engine::SetInputRecorder(std::unique_ptr<InputRecorder> recorder) { _inputRecorder = std::move(recorder); }

void Engine::SetAds(std::unique_ptr<AdService> ads) {
    if (ads) {
        _ads = std::move(ads);
    }
}

// Systems are called in the order they were added. The larger count also makes FindSystem search
// again, so an earlier "not found" does not stick.
void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { _systems.push_back(std::move(system)); }

// A root that is not in the active scene, such as one already kept alive, is left where it is.
void Engine::KeepAlive(SceneObject& root) {
    if (root.GetScene() == _activeScene.get()) {
        _activeScene->MoveTo(root, *_persistentScene);
    }
}

Scene& Engine::ReplaceActiveScene(std::string name) {
    // The old scene is destroyed before the new one is built, and the serial changes only after
    // both. References to the old scene are invalid from here on.
    _activeScene.reset();
    _activeScene = std::make_unique<Scene>(std::move(name), true);
    ++_activeSceneSerial;
    return *_activeScene;
}

bool Engine::HasScene(const std::string& name) const {
    LoadErrors ignored;
    return !name.empty() && _assets->Resolve("scenes/" + name + ".json", ignored).has_value();
}

// Everything that can fail is done before the active scene is touched, which is how a bad file
// leaves it as it was.
bool Engine::LoadScene(const std::string& name, LoadErrors& errors) {
    const std::string file = "scenes/" + name + ".json";
    std::optional<Json> json = _assets->ReadJson(file, errors);
    if (!json) {
        return false;
    }
    if (!json->is_object() || !json->contains("objects")) {
        errors.Add(file, "", "a scene {\"objects\": [...]}");
        return false;
    }
    std::vector<SceneObject*> prototypes = _assets->LoadPrototypes((*json)["objects"], file, "/objects", errors);
    // This tests the whole list, so the caller must pass it in empty: an older entry would fail
    // the load too.
    if (!errors.Empty()) {
        return false;
    }
    ReplaceActiveScene(name);
    for (SceneObject* prototype : prototypes) {
        Instantiate(*prototype);
    }
    return true;
}

template <class Call>
void Engine::ForEachScene(const Call& call) {
    // The persistent scene comes first. The active one is looked up after that call, so a
    // replacement made during it is respected.
    call(*_persistentScene);
    call(*_activeScene);
}

void Engine::RunFrame(float lastFrameSeconds) {
    const auto frameStart = FrameStart();
    const int fixedSteps = _clock.BeginFrame(lastFrameSeconds);
    for (auto& system : _systems) {
        system->PollInput(*_input);
    }
    // The script writes after the systems have polled and before the input's BeginFrame; the
    // recorder reads after it, so scripted input is recorded like live input.
    if (_inputScript) {
        _inputScript->Apply(_clock.FrameCount(), _clock.GameTime(), *_input);
    }
    _input->BeginFrame();
    if (_inputRecorder) {
        _inputRecorder->Record(_clock.FrameCount(), *_input);
    }
    for (auto& system : _systems) {
        system->BeginFrame();
    }
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    // The clock may ask for several steps or none; with none, the fixed updates are skipped this
    // frame.
    for (int step = 0; step < fixedSteps; ++step) {
        _clock.BeginFixedStep();
        ForEachScene([](Scene& scene) { scene.RunFixedUpdate(); });
        for (auto& system : _systems) {
            system->FixedStep();
        }
        _routines.ResumeAfterFixedStep();
        _clock.EndFixedStep();
    }
    // A second pass, so that what the fixed steps created can start before this frame's update.
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    ForEachScene([](Scene& scene) { scene.RunUpdate(); });
    _routines.ResumeAfterUpdate();
    ForEachScene([](Scene& scene) { scene.RunLateUpdate(); });
    // The deferred destructions, before the frame is drawn: what was destroyed in it is not seen in
    // it. The freeing waits for spare time.
    ForEachScene([](Scene& scene) { scene.FlushDestroyed(); });
    for (auto& system : _systems) {
        system->EndFrame();
    }
    UseSpareTime(frameStart);
    if (!_pendingScene.empty()) {
        // The name is taken out before loading, so a scene requested during the load is kept for
        // the next frame, and a failed load is not retried.
        const std::string name = std::exchange(_pendingScene, {});
        LoadErrors errors;
        if (!LoadScene(name, errors)) {
            Log::Error("Cannot load the scene \"" + name + "\"");
            errors.LogAll();
        }
    }
    Log::FlushWhenDue();
}

std::chrono::steady_clock::time_point Engine::FrameStart() const {
    return _worksAhead ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
}

void Engine::UseSpareTime(std::chrono::steady_clock::time_point frameStart) {
    // Without working ahead, the dead are freed in full each frame and no clones are made.
    if (!_worksAhead) {
        _graveyard.FreeAll();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double frameSeconds = std::chrono::duration<double>(start - frameStart).count();
    // A frame that took 0.2 ms gets the full 0.3 ms slice, one of 0.6 ms gets 0.2 ms, and one of
    // 16 ms gets 0 rather than a negative time.
    const double slice = std::max(std::min(SPARE_SLICE_SECONDS, SPARE_FRAME_SECONDS - frameSeconds), 0.0);
    _graveyard.Free(slice);
    // Cloning gets what freeing left: after 0.1 ms of a 0.3 ms slice, 0.2 ms.
    _stock.Refill(std::max(slice - SecondsSince(start), 0.0));
}

void Engine::FlushDestroyed() {
    // The scenes hand over their destroyed objects first, so that FreeAll covers them as well,
    // whatever the spare-time setting.
    ForEachScene([](Scene& scene) { scene.FlushDestroyed(); });
    _graveyard.FreeAll();
}

}  // namespace tw
