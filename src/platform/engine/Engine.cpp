#include "platform/engine/Engine.h"

#include "platform/engine/EngineSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <cassert>

namespace tw {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine()
    : _persistentScene(std::make_unique<Scene>("Persistent", true)),
      _activeScene(std::make_unique<Scene>("Untitled", true)),
      _previous(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Scenes go first, while routines and systems can still be reached from their callbacks.
    _activeScene.reset();
    _persistentScene.reset();
    _systems.clear();
    Log::Flush();
    g_current = _previous;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { _systems.push_back(std::move(system)); }

void Engine::KeepAlive(SceneObject& root) {
    if (root.GetScene() == _activeScene.get()) {
        _activeScene->MoveTo(root, *_persistentScene);
    }
}

Scene& Engine::ReplaceActiveScene(std::string name) {
    _activeScene.reset();
    _activeScene = std::make_unique<Scene>(std::move(name), true);
    return *_activeScene;
}

template <class Call>
void Engine::ForEachScene(const Call& call) {
    call(*_persistentScene);
    call(*_activeScene);
}

void Engine::RunFrame(float lastFrameSeconds) {
    const int fixedSteps = _clock.BeginFrame(lastFrameSeconds);
    for (auto& system : _systems) {
        system->BeginFrame();
    }
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    for (int step = 0; step < fixedSteps; ++step) {
        _clock.BeginFixedStep();
        ForEachScene([](Scene& scene) { scene.RunFixedUpdate(); });
        for (auto& system : _systems) {
            system->FixedStep();
        }
        _routines.ResumeAfterFixedStep();
        _clock.EndFixedStep();
    }
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    ForEachScene([](Scene& scene) { scene.RunUpdate(); });
    _routines.ResumeAfterUpdate();
    ForEachScene([](Scene& scene) { scene.RunLateUpdate(); });
    for (auto& system : _systems) {
        system->EndFrame();
    }
    FlushDestroyed();
    Log::Flush();
}

void Engine::FlushDestroyed() {
    ForEachScene([](Scene& scene) { scene.FlushDestroyed(); });
}

}  // namespace tw
