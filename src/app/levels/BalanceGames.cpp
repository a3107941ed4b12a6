#include "app/levels/BalanceGames.h"

#include "app/GameSession.h"
#include "app/levels/PathPilot.h"
#include "core/GameData.h"
#include "level/Level.h"
#include "level/StoreKeys.h"
#include "platform/assets/LoadErrors.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"

#include <fcntl.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace tw {
namespace {

namespace fs = std::filesystem;

/// Plays the level of `file` with `pilot` at the controls until it ends or the time runs out.
PathOutcome Play(const BalanceSettings& settings, const std::string& file, std::unique_ptr<PathPilot> owned) {
    PathOutcome failed = owned->Outcome();
    failed.played = false;
    Options options;
    options.headless = true;
    options.scene = settings.scene;
    options.prefs = ":memory:";
    options.seed = settings.seed;
    options.dt = settings.dt;
    options.dataDir = settings.dataDir;
    GameSession session(options);
    if (!session.Error().empty()) {
        failed.end = session.Error();
        return failed;
    }
    Engine& engine = session.GetEngine();
    LoadErrors errors;
    const std::shared_ptr<const GameData> data = engine.Assets().Load<GameData>(settings.gameData, errors);
    if (!data) {
        failed.end = errors.Describe();
        return failed;
    }
    // The game plays the level templates its game data lists: a level file that it does not list
    // yet joins the list for this game (the list is the one field the designers' tools edit in place).
    auto& levels = const_cast<GameData&>(*data)._levelPrefabs;
    auto listed = std::find_if(levels.begin(), levels.end(),
                               [&file](const TemplateRef<Level>& level) { return level.Path() == file; });
    if (listed == levels.end()) {
        SceneObject* root = engine.Assets().LoadTemplate(file, errors);
        if (root == nullptr) {
            failed.end = errors.Describe();
            return failed;
        }
        levels.emplace_back(root, file);
        listed = levels.end() - 1;
    }
    PersistentStore& store = engine.Store();
    store.SetInt(StoreKeys::SELECT_LEVEL, static_cast<int>(listed - levels.begin()));
    store.SetInt(StoreKeys::TUTORIAL_IS_SHOWN, 1);

    PathPilot& pilot = *owned;
    engine.AddSystem(std::move(owned));
    while (!pilot.Done() && engine.GetClock().GameTime() < settings.maxSeconds) {
        engine.RunFrame(settings.dt);
    }
    PathOutcome outcome = pilot.Outcome();
    if (!pilot.Done()) {
        outcome.end = "out of time";
    }
    return outcome;
}

/// What the game processes of one balance run share: the slots for running games and a count
/// of the processes alive, so that waiting forks cannot pile up without bound.
struct SharedSlots {
    sem_t running;
    std::atomic<int> alive;
};

// Level roots are started only while fewer processes than this many per job are alive.
constexpr int ALIVE_PER_JOB = 24;

class GameTree {
public:
    GameTree(const BalanceSettings& settings, const std::vector<BalancePlan>& plans, int jobs,
             fs::path folder)
        : _settings(settings), _plans(plans), _jobs(std::max(jobs, 1)), _folder(std::move(folder)) {}

    std::vector<std::vector<PathOutcome>> Run() {
        void* memory =
            ::mmap(nullptr, sizeof(SharedSlots), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            return ReadOutcomes();
        }
        _shared = new (memory) SharedSlots{};
        ::sem_init(&_shared->running, 1, static_cast<unsigned>(_jobs));
        _shared->alive = 0;
        // Forked games outlive the games they parted from: they are this process's to wait for.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        for (std::size_t level : StartOrder()) {
            while (_shared->alive.load() >= _jobs * ALIVE_PER_JOB && ::wait(nullptr) > 0) {
            }
            if (_plans[level].paths.empty()) {
                continue;
            }
            Flush();
            ++_shared->alive;
            const pid_t pid = ::fork();
            if (pid == 0) {
                RootGame(level);
            }
            if (pid < 0) {
                --_shared->alive;
            }
        }
        while (::wait(nullptr) > 0 || errno == EINTR) {
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        ::sem_destroy(&_shared->running);
        ::munmap(memory, sizeof(SharedSlots));
        return ReadOutcomes();
    }

private:
    /// The levels with the most paths first (the later, longer levels on a tie), so that the
    /// last games to finish are short ones and no core waits idle at the end.
    std::vector<std::size_t> StartOrder() const {
        std::vector<std::size_t> order(_plans.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = order.size() - 1 - i;
        }
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return _plans[a].paths.size() > _plans[b].paths.size();
        });
        return order;
    }

    static void Flush() {
        // Whatever is buffered would be written twice, once by each process.
        Log::Flush();
        std::fflush(stdout);
        std::fflush(stderr);
    }

    [[noreturn]] void RootGame(std::size_t level) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        Acquire();
        const BalancePlan& plan = _plans[level];
        std::vector<std::uint64_t> paths = plan.paths;
        auto pilot = std::make_unique<PathPilot>(0, plan.Gates());
        pilot->DecideLeavesOnTheWay([this, &paths](int gate) { return PartAt(gate, paths); });
        const PathOutcome outcome = Play(_settings, plan.file, std::move(pilot));
        for (std::uint64_t path : paths) {
            Write(level, path, outcome);  // the paths still here parted only after the game ended
        }
        Flush();
        ::sem_post(&_shared->running);
        --_shared->alive;
        ::_exit(0);
    }

    void Acquire() {
        while (::sem_wait(&_shared->running) != 0 && errno == EINTR) {
        }
    }

    /// At gate `gate`, the paths still shared part into those taking the left leaf and those
    /// taking the right one: the process forks, the right ones go on in the new process once a
    /// slot is free, and this one goes on with the left ones.
    bool PartAt(int gate, std::vector<std::uint64_t>& paths) {
        std::vector<std::uint64_t> left;
        std::vector<std::uint64_t> right;
        for (std::uint64_t path : paths) {
            (((path >> gate) & 1u) != 0 ? right : left).push_back(path);
        }
        if (left.empty() || right.empty()) {
            return left.empty();
        }
        Flush();
        ++_shared->alive;
        const pid_t pid = ::fork();
        if (pid == 0) {
            Acquire();
            paths = std::move(right);
            return true;
        }
        if (pid < 0) {
            --_shared->alive;  // the right paths go unplayed and are reported as such
        }
        paths = std::move(left);
        return false;
    }

    fs::path FileOf(std::size_t level, std::uint64_t path) const {
        return _folder / (std::to_string(level) + "-" + std::to_string(path) + ".json");
    }

    void Write(std::size_t level, std::uint64_t path, PathOutcome outcome) const {
        outcome.path = path;
        const fs::path file = FileOf(level, path);
        const fs::path partial = file.string() + ".part";
        {
            std::ofstream out(partial);
            out << outcome.Serialize();
        }
        std::error_code ignored;
        fs::rename(partial, file, ignored);  // a reader never sees half an outcome
    }

    std::vector<std::vector<PathOutcome>> ReadOutcomes() const {
        std::vector<std::vector<PathOutcome>> outcomes(_plans.size());
        for (std::size_t level = 0; level < _plans.size(); ++level) {
            for (std::uint64_t path : _plans[level].paths) {
                std::ifstream in(FileOf(level, path));
                std::stringstream text;
                text << in.rdbuf();
                PathOutcome outcome = PathOutcome::Deserialize(text.str());
                outcome.path = path;
                outcomes[level].push_back(std::move(outcome));
            }
        }
        return outcomes;
    }

    const BalanceSettings& _settings;
    const std::vector<BalancePlan>& _plans;
    int _jobs;
    fs::path _folder;
    SharedSlots* _shared = nullptr;
};

}  // namespace

PathOutcome PlayPath(const BalanceSettings& settings, const std::string& file, std::uint64_t path,
                     int gates) {
    return Play(settings, file, std::make_unique<PathPilot>(path, gates));
}

std::vector<std::vector<PathOutcome>> PlayPlans(const BalanceSettings& settings,
                                                const std::vector<BalancePlan>& plans, int jobs) {
    const fs::path folder = fs::temp_directory_path() / ("throngway-balance-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    std::vector<std::vector<PathOutcome>> outcomes = GameTree(settings, plans, jobs, folder).Run();
    fs::remove_all(folder, ignored);
    return outcomes;
}

int AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace tw
