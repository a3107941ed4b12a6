#pragma once
// The engine: the frame loop and the services that scenes and game code reach through it.

#include "platform/assets/TemplateStock.h"
#include "platform/scene/Graveyard.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class AdService;
class Application;
class AssetDatabase;
class EngineSystem;
class Input;
class InputRecorder;
class ScriptedInputSource;
class LoadErrors;
class PersistentStore;
class Scene;
class SceneObject;

/// One running instance of the engine layer. It is the current engine from construction to
/// destruction, so behaviours, routines and the facades (Time, Store, Input, ...) reach it
/// without being handed it. Tests make one per test; the game makes one per run.
class Engine {
public:
    /// An engine whose assets come from `dataDir`.
    explicit Engine(const std::filesystem::path& dataDir = ".");
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    /* SERVICES */
    Clock& GetClock() { return _clock; }
    RoutineScheduler& Routines() { return _routines; }
    AssetDatabase& Assets() { return *_assets; }
    /// The player's progress store; a throwaway one in memory until one is set.
    PersistentStore& Store() { return *_store; }
    void SetStore(std::unique_ptr<PersistentStore> store);
    /// What the player's pointer, keys and buttons do this frame.
    Input& GetInput() { return *_input; }
    /// Plays scripted input into the frame's input from now on (headless runs and tests).
    void SetInputScript(std::unique_ptr<ScriptedInputSource> source);
    /// Writes the input of every frame from now on.
    void SetInputRecorder(std::unique_ptr<InputRecorder> recorder);
    Application& App() { return *_application; }
    AdService& Ads() { return *_ads; }
    void SetAds(std::unique_ptr<AdService> ads);
    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* FindSystem() const;

    /// Clones of templates made ahead in the spare time at the end of each frame.
    TemplateStock& Stock() { return _stock; }
    /// Destroyed hierarchies, freed in the spare time at the end of each frame.
    Graveyard& Buried() { return _graveyard; }
    /// Whether the end of each frame works ahead in its spare time: men cloned for later, the dead
    /// freed in slices. On by default, for frames that have a deadline (a window, a benchmark of one).
    /// A run that plays as fast as it can turns it off: there it would only clone men never used, and
    /// it frees the dead at once.
    void SetWorksAhead(bool worksAhead) { _worksAhead = worksAhead; }
    bool WorksAhead() const { return _worksAhead; }

    /* DRAWING */
    /// Whether the frames are drawn (a window, a screenshot). Off by default, as in a headless run,
    /// where only what the game's rules read is worked out: animators keep their time, take their
    /// transitions and fire their clip events but pose only the bones a rule reads, and purely
    /// cosmetic work (faces, blinks) waits. The window run turns it on.
    void SetFramesDrawn(bool drawn) { _framesDrawn = drawn; }
    bool FramesDrawn() const { return _framesDrawn; }
    /// Whether the current engine draws its frames; true without an engine, where nothing can tell.
    static bool CurrentDrawsFrames() { return s_current == nullptr || s_current->_framesDrawn; }

    /* SCENES */
    /// The scene that the game plays now.
    Scene& ActiveScene() { return *_activeScene; }
    /// Objects kept alive across scene loads live here.
    Scene& PersistentScene() { return *_persistentScene; }
    /// Moves a root object of the active scene into the persistent one.
    void KeepAlive(SceneObject& root);
    /// Replaces the active scene with an empty one of the given name, at once.
    Scene& ReplaceActiveScene(std::string name);
    /// Counts the active scenes so far: it changes whenever the active scene is replaced, so a
    /// system can keep what it found in the scene until then.
    std::uint64_t ActiveSceneSerial() const { return _activeSceneSerial; }
    /// Whether the data folder has a scene of that name ("scenes/NAME.json").
    bool HasScene(const std::string& name) const;
    /// Replaces the active scene with the named scene file, at once. On a bad file the errors
    /// are filled and the active scene stays as it was.
    bool LoadScene(const std::string& name, LoadErrors& errors);
    /// Loads the named scene at the end of this frame (a bad file is logged and ignored).
    void RequestSceneLoad(std::string name) { _pendingScene = std::move(name); }

    /* FRAME LOOP */
    /// One frame: input, fixed steps, updates, routines, after-frame updates, draw, then the
    /// deferred destructions. `lastFrameSeconds` is the real duration of the previous frame.
    void RunFrame(float lastFrameSeconds);
    /// Runs the deferred destructions of both scenes now and frees what they destroyed (tests use
    /// it outside a frame).
    void FlushDestroyed();

private:
    template <class Call>
    void ForEachScene(const Call& call);
    /// The frame's start is read only when there is spare-time work to measure it for.
    std::chrono::steady_clock::time_point FrameStart() const;
    void UseSpareTime(std::chrono::steady_clock::time_point frameStart);

    Clock _clock;
    RoutineScheduler _routines{_clock};
    std::unique_ptr<AssetDatabase> _assets;
    std::unique_ptr<PersistentStore> _store;
    std::unique_ptr<Input> _input;
    std::unique_ptr<ScriptedInputSource> _inputScript;
    std::unique_ptr<InputRecorder> _inputRecorder;
    std::unique_ptr<Application> _application;
    std::unique_ptr<AdService> _ads;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    Graveyard _graveyard;
    TemplateStock _stock{&_graveyard};
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _activeScene;
    std::string _pendingScene;
    std::uint64_t _activeSceneSerial = 0;
    bool _framesDrawn = false;
    bool _worksAhead = true;
    Engine* _previous = nullptr;
    std::uint64_t _serial;  // unique to this engine in the process, never 0
    static inline Engine* s_current = nullptr;
};

template <class T>
T* Engine::FindSystem() const {
    // Every renderer and collider that wakes asks for its server: the answer is kept per type until
    // another engine asks or a server is added (servers are never taken away before the end).
    struct Found {
        std::uint64_t engine = 0;
        std::size_t systems = 0;
        T* system = nullptr;
    };
    static Found found;
    if (found.engine == _serial && found.systems == _systems.size()) {
        return found.system;
    }
    found = Found{_serial, _systems.size(), nullptr};
    for (const auto& system : _systems) {
        if (auto* typed = dynamic_cast<T*>(system.get())) {
            found.system = typed;
            break;
        }
    }
    return found.system;
}

}  // namespace tw
