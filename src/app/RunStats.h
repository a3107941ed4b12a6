#pragma once
// What a run holds at one moment, counted so that a long run can show it leaks nothing: scene objects,
// behaviours, routines, pooled effects and sound players, hub handlers and resident memory.

#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tw {

class Engine;
class Level;

/// The counts of one moment of a run.
struct RunCounts {
    std::size_t sceneObjects = 0;   // in the active and the persistent scene, inactive ones too
    std::size_t engineObjects = 0;  // scene objects and behaviours alive, templates included, clones made ahead not
    std::size_t behaviours = 0;     // live behaviours of both scenes
    std::size_t routines = 0;
    std::size_t pooledEffects = 0;  // kill effects under the effects spawner's pool parent
    std::size_t pooledSounds = 0;   // sound players under the effects spawner's sound pool parent
    std::size_t hubHandlers = 0;
    std::optional<double> peakResidentMb;  // none where /proc/self/status cannot be read
    std::optional<double> residentMb;
    std::optional<double> heapInUseMb;  // what the C library's allocator has handed out and not had back

    /// "1523 scene objects, 4210 engine objects, ..., 95.1 MB peak resident, 90.3 MB resident, 20.2 MB heap
    /// in use".
    std::string Describe() const;
};

/// Counts what the engine holds now.
RunCounts CountRun(Engine& engine);

/// Peak and current resident memory in megabytes from the text of /proc/self/status (VmHWM, VmRSS).
void ReadResidentMemory(const std::string& status, RunCounts& counts);

/// With --stats: logs "[Stats] level load N: <counts>" at the start of the frame after each level load
/// (the level before it is gone by then), and Final() gives the line for the run's end.
class RunStats final : public EngineSystem {
public:
    explicit RunStats(Engine& engine);
    ~RunStats() override;
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    void PollInput(Input& input) override;

    /// "[Stats] at exit: <counts>".
    std::string Final() const;

private:
    void LevelLoaded(Level& level);

    Engine& _engine;
    long long _loads = 0;
    bool _due = false;
};

}  // namespace tw
