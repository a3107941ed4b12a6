#pragma once
// One run of the game: the engine with its servers, the progress store and the first scene.

#include "app/CommandLine.h"

#include <functional>
#include <memory>
#include <string>

namespace tw {

class Engine;
class RunReport;

/// Builds the engine that the command line asks for. Construction reports what went wrong (a bad
/// input script, a missing or bad scene) through Error(); a session with an error is not run.
class GameSession {
public:
    /// `addServers` adds the servers of a windowed run (drawing, the window) before the first scene loads.
    explicit GameSession(const Options& options, const std::function<void(Engine&)>& addServers = {});
    ~GameSession();

    const std::string& Error() const { return _error; }
    Engine& GetEngine() { return *_engine; }

    /// Runs frames of `dt` until the frame or time limit of the options, or a quit request.
    void RunHeadless();
    /// One line on the whole run: levels played, won and lost, gems, game time.
    void LogSummary() const;

private:
    bool StartInputBindings();
    bool StartInput();
    bool LoadFirstScene();
    bool CheckPlayable();

    Options _options;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<RunReport> _report;
    std::string _error;
};

}  // namespace tw
