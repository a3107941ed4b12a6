/*
 * Takes a census of the engine, its two scenes, the event hub and the process's memory, and logs
 * it after level loads and at exit. The load event only raises a flag; the next PollInput lowers
 * it, has CountRun fill a RunCounts and logs the text from Describe. Final takes a fresh census
 * whether or not the flag is up. Memory figures are optional, because the platform may not offer
 * them, and stay empty rather than zero.
 */
#include "app/RunStats.h"

#include "core/GameEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ObjectCount.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/RoutineScheduler.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The address sanitizer brings its own allocator, of which the C library's figures know nothing.
#if defined(__SANITIZE_ADDRESS__)
#define THRONGWAY_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THRONGWAY_OWN_ALLOCATOR 1
#endif
#endif
#include <fstream>
#include <sstream>

namespace tw {
namespace {

// The effects spawner's pool parents, as it names them at the scene root.
constexpr const char* FX_PARENT_NAME = "FxParent";
constexpr const char* SOUNDS_PARENT_NAME = "PoolOfSounds";

// Counts the object itself and everything under it: a root with two children, one of which has a
// child of its own, gives 1 + 2 + 1 = 4.
std::size_t CountBelow(const SceneObject& object) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        count += CountBelow(*object.Child(i));
    }
    return count;
}

std::size_t CountObjects(const Scene& scene) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        count += CountBelow(*scene.Root(i));
    }
    return count;
}

// The parent is looked up by name among the scene's roots. Without one the count is 0, so a name
// that no longer matches the spawner's looks the same as an empty pool.
template <class T>
std::size_t CountPooled(const Scene& scene, const char* parentName) {
    const SceneObject* parent = scene.FindRoot(parentName);
    return parent != nullptr ? parent->GetBehavioursInChildren<T>(true).size() : 0;
}

// A missing figure prints as "?", so that it cannot be taken for a measured 0.0.
std::string Megabytes(const std::optional<double>& megabytes) {
    if (!megabytes) {
        return "?";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *megabytes);
    return text;
}

}  // namespace

std::string RunCounts::Describe() const {
    return std::to_string(sceneObjects) + " scene objects, " + std::to_string(engineObjects) +
           " engine objects, " + std::to_string(behaviours) + " behaviours, " + std::to_string(routines) +
           " routines, " + std::to_string(pooledEffects) + " pooled effects, " +
           std::to_string(pooledSounds) + " pooled sound players, " + std::to_string(hubHandlers) +
           " hub handlers, " + Megabytes(peakResidentMb) + " MB peak resident, " + Megabytes(residentMb) +
           " MB resident, " + Megabytes(heapInUseMb) + " MB heap in use";
}

// Each line is split into a key, colon included, and a number; the unit after it is not read.
// "VmRSS: 92160 kB" gives 92160 / 1024 = 90.0 MB. Lines whose second field is no number are
// skipped, and a key that never turns up leaves its figure as it was.
void ReadResidentMemory(const std::string& status, RunCounts& counts) {
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        double kilobytes = 0.0;
        if (!(fields >> key >> kilobytes)) {
            continue;
        }
        if (key == "VmHWM:") {
            counts.peakResidentMb = kilobytes / 1024.0;
        } else if (key == "VmRSS:") {
            counts.residentMb = kilobytes / 1024.0;
        }
    }
}

RunCounts CountRun(Engine& engine) {
    RunCounts counts;
    Scene& active = engine.ActiveScene();
    Scene& persistent = engine.PersistentScene();
    counts.sceneObjects = CountObjects(active) + CountObjects(persistent);
    // The counts are unsigned, so this holds only while the idle objects are themselves among the
    // live ones.
    counts.engineObjects = LiveObjectCount() - engine.Stock().IdleObjectCount();
    counts.behaviours = active.LiveBehaviourCount() + persistent.LiveBehaviourCount();
    counts.routines = engine.Routines().RunningCount();
    counts.pooledEffects = CountPooled<ParticleEffect>(active, FX_PARENT_NAME);
    counts.pooledSounds = CountPooled<AudioSource>(active, SOUNDS_PARENT_NAME);
    counts.hubHandlers = GameEvents::TotalHandlerCount();
    std::ifstream file("/proc/self/status");
    std::stringstream status;
    // If the file could not be opened the text stays empty, and both resident figures stay unset.
    status << file.rdbuf();
    ReadResidentMemory(status.str(), counts);
#if defined(__GLIBC__) && !defined(THRONGWAY_OWN_ALLOCATOR)
    // Apart from resident memory, which also holds what the allocator keeps back after frees.
    counts.heapInUseMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
    return counts;
}

RunStats::RunStats(Engine& engine) : _engine(engine) {
    GameEvents::OnLevelLoad.Subscribe(this, &RunStats::LevelLoaded);
}

RunStats::~RunStats() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &RunStats::LevelLoaded);
}

// Two loads before the next poll give one line, bearing the later number.
void RunStats::LevelLoaded(Level&) {
    ++_loads;
    _due = true;
}

void RunStats::PollInput(Input&) {
    if (_due) {
        _due = false;
        Log::Info("[Stats] level load " + std::to_string(_loads) + ": " + CountRun(_engine).Describe());
    }
}

std::string RunStats::Final() const {
    return "[Stats] at exit: " + CountRun(_engine).Describe();
}

}  // namespace tw
