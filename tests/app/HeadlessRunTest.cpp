// End-to-end runs of the headless game on the test data folder: scripted input, and the bot.

#include "app/GameSession.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UIText.h"
#include "presentation/GemCounter.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// scenes/Road.json plays road_game_data.json: levels/gates.json, levels/fight.json and levels/traps.json.
// The traps level: gate A at z 6 (+9 | +1), a blade in the left lane at z 14, gate B at z 22 (-30 | +2).
constexpr int TRAPS_SELECTION = 2;

/// A folder in the temporary directory for one test's files, removed with it.
class ScratchFolder {
public:
    // The process id keeps test programs running side by side apart. Tests in one process get the
    // same path, so what an earlier one left behind is cleared first, and two of these folders
    // can't be in use at once.
    ScratchFolder()
        : _path(fs::temp_directory_path() / ("throngway-headless-" + std::to_string(::getpid()))) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~ScratchFolder() {
        // A destructor must not throw, hence the overload that takes an error code.
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    std::string File(const std::string& name) const { return (_path / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(File(name)) << text;
        return File(name);
    }

private:
    fs::path _path;
};

Options RoadOptions() {
    Options options;
    options.headless = true;
    options.dataDir = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    options.scene = "Road";
    // No file on disk, so progress ends with the session. The bot's test puts a real path here, as
    // its second session has to find what the first one stored.
    options.prefs = ":memory:";
    return options;
}

/// What the hub carried during a run.
struct RunSpy {
    // The hub is given this object's address, so a spy must stay where it was made; the destructor
    // takes back the same three subscriptions.
    RunSpy() {
        GameEvents::OnGameLoose.Subscribe(this, &RunSpy::Lost);
        GameEvents::OnReplayBtn.Subscribe(this, &RunSpy::Replayed);
        GameEvents::OnLevelLoad.Subscribe(this, &RunSpy::Loaded);
    }
    ~RunSpy() {
        GameEvents::OnGameLoose.Unsubscribe(this, &RunSpy::Lost);
        GameEvents::OnReplayBtn.Unsubscribe(this, &RunSpy::Replayed);
        GameEvents::OnLevelLoad.Unsubscribe(this, &RunSpy::Loaded);
    }
    void Lost() { ++gameLost; }
    void Replayed() { ++replays; }
    // Names and ids are copied out because a level is destroyed when it is replayed; a kept
    // pointer would dangle.
    void Loaded(Level& level) {
        levels.push_back(level.GetSceneObject().Name());
        levelIds.push_back(level.Id());
    }

    int gameLost = 0;
    int replays = 0;
    std::vector<std::string> levels;
    std::vector<ObjectId> levelIds;
};

std::vector<std::string> LinesContaining(const LogCapture& log, const std::string& text) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

TEST(HeadlessRunTest, AWipedOutCrowdGetsOneReplayMessageAndReplayingReloadsTheSameLevel) {
    ScratchFolder folder;
    Options options = RoadOptions();
    // OK on the tutorial, START, then steer the crowd into the left lane: +9 at gate A, through the blade and
    // into -30 at gate B. REPLAY once the crowd is gone.
    options.input = folder.Write("wipe_out.jsonl", R"({"time": 1.0, "tap": "Button"}
{"time": 2.0, "tap": "Button"}
{"time": 2.1, "pointer": "down", "x": 270, "y": 900}
{"time": 2.2, "pointer": "move", "x": 230, "y": 900}
{"time": 2.3, "pointer": "move", "x": 190, "y": 900}
{"time": 2.4, "pointer": "move", "x": 150, "y": 900}
{"time": 2.5, "pointer": "move", "x": 110, "y": 900}
{"time": 2.6, "pointer": "move", "x": 81, "y": 900}
{"time": 2.8, "pointer": "up", "x": 81, "y": 900}
{"time": 9.0, "tap": "Button"}
)");
    // Spy and log are declared outside the session's block and so outlive it. That lets the
    // handlers be counted at the end with the session gone and the spy still subscribed.
    RunSpy spy;
    LogCapture log;
    {
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        Engine& engine = session.GetEngine();
        // Set before the first frame is run, so the first level loaded is already the traps level.
        engine.Store().SetInt("SelectLevel", TRAPS_SELECTION);

        int replayShows = 0;
        bool replayUp = false;
        // Far below a real position, so the first reading passes.
        float lastPanelY = -1e9f;
        // The last tap falls at 9.0 s, which leaves a second for the replayed level to load.
        while (engine.GetClock().GameTime() < 10.0) {
            engine.RunFrame(options.dt);
            // Looked up again after each frame, so no pointer is kept across RunFrame.
            const UIMessageController* messages = engine.ActiveScene().FindFirst<UIMessageController>();
            ASSERT_NE(messages, nullptr);
            // The button's text tells the replay message from the start message, which the same
            // controller shows.
            const bool up =
                messages->IsMessageActive() && messages->Message()->ButtonText()->Text() == "REPLAY";
            if (up) {
                // A message started a second time would drop back to a smaller y and fail the
                // comparison.
                const float y = messages->Message()->GetSceneObject().LocalPosition().y;
                EXPECT_GE(y, lastPanelY) << "the replay message rises once, without starting over";
                lastPanelY = y;
            }
            // Counts the frames where the message turns from down to up: down, up, up, down counts
            // once.
            replayShows += up && !replayUp ? 1 : 0;
            replayUp = up;
        }

        // Confirms the condition under test: with a single report, the checks for one message and
        // one advert would prove little.
        EXPECT_GE(spy.gameLost, 2) << "a wipe-out at a gate reports itself more than once";
        EXPECT_EQ(replayShows, 1);
        EXPECT_EQ(spy.replays, 1);
        // The cast to a reference throws std::bad_cast if the engine was given another ad service.
        EXPECT_EQ(dynamic_cast<RecordingAdService&>(engine.Ads()).RequestCount(), 1);
        // The values trace the route: one man and +9 make 10 at most, so -30 at gate B leaves
        // nobody.
        EXPECT_EQ(LinesContaining(log, "Catalysed"),
                  (std::vector<std::string>{"Gate A Catalysed: Value = 9", "Gate B Catalysed: Value = -30"}));
        EXPECT_EQ(log.Count("Interstitial advert requested"), 1u);
        // One line for the lost level, though the loss is raised more than once.
        const std::vector<std::string> lost = LinesContaining(log, " lost: ");
        // Has to stop the test on failure, since lost[0] is read next.
        ASSERT_EQ(lost.size(), 1u);
        // Selection 2 is shown as level 3. Just the start of the line is compared, so what follows
        // the gems may vary.
        EXPECT_EQ(lost[0].rfind("Level 3 lost: 0 men left, +0 gems, ", 0), 0u) << lost[0];

        // The replay: the same template again, a new instance, the selection untouched.
        ASSERT_EQ(spy.levels, (std::vector<std::string>{"Traps Level", "Traps Level"}));
        EXPECT_NE(spy.levelIds[0], spy.levelIds[1]);
        const LevelLoader& loader = *engine.ActiveScene().FindFirst<LevelLoader>();
        EXPECT_EQ(loader.CurrentLevel()->Id(), spy.levelIds[1]);
        // A lookup by id works after the level is gone, and finding nothing shows that it was
        // destroyed rather than hidden.
        EXPECT_EQ(Object::Find(spy.levelIds[0]), nullptr) << "the lost level is gone";
        EXPECT_EQ(loader.CurrentLevel()->PlayerCrowd()->MenCount(), 1);
        EXPECT_EQ(engine.Store().GetInt("SelectLevel"), TRAPS_SELECTION);
        const UIMessageController& messages = *engine.ActiveScene().FindFirst<UIMessageController>();
        EXPECT_TRUE(messages.IsMessageActive());
        EXPECT_EQ(messages.Message()->MessageText()->Text(),
                  "<#FFF700>LEVEL 3</color>\n\nTap the button to start!");
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    // Three is the number of subscriptions a RunSpy makes; a higher count means that something in
    // the session didn't unsubscribe.
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 3u) << "only the spy listens once the session is gone";
}

TEST(HeadlessRunTest, TheBotPassesLevelsAndTheNextSessionGoesOnFromTheStore) {
    ScratchFolder folder;
    Options options = RoadOptions();
    options.prefs = folder.File("progress.db");
    options.autoplay = true;
    // Game time, not wall-clock time; the summary line checked below ends with the same 75.0 s.
    options.seconds = 75.0;

    // Kept outside the block, because the second session is compared with them after the first is
    // gone.
    int selection = 0;
    int gems = 0;
    {
        LogCapture log;
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        session.RunHeadless();
        PersistentStore& store = session.GetEngine().Store();
        selection = store.GetInt("SelectLevel");
        gems = store.GetInt("GemsAmount");

        EXPECT_GE(selection, 3) << "the gates, the fight and the traps level at least";
        EXPECT_EQ(store.GetInt("TutorialIsShown"), 1);
        EXPECT_GE(store.GetInt("UnLockedLevels"), selection);
        EXPECT_EQ(gems, 10) << "the fight level pays its ten enemies; the others have none";
        const std::vector<std::string> gates = LinesContaining(log, "Catalysed");
        // The range below takes begin() + 5, which needs at least five lines.
        ASSERT_GE(gates.size(), 5u);
        // The bot takes the better leaf of every gate.
        EXPECT_EQ(std::vector<std::string>(gates.begin(), gates.begin() + 5),
                  (std::vector<std::string>{"Gate A Catalysed: Value = 20", "Gate B Catalysed: Value = 10",
                                            "Gate A Catalysed: Value = 30", "Gate A Catalysed: Value = 9",
                                            "Gate B Catalysed: Value = 2"}));
        EXPECT_EQ(log.Count("Interstitial advert requested"), 0u) << "the bot never loses here";
        // The run's story: a line per level won, the fight level with its gems, and a summary.
        // The last level won may still wait for its reward to be collected when the run stops.
        std::vector<std::string> won;
        for (const std::string& line : LinesContaining(log, " won: ")) {
            // "Fight won: " contains the searched text too, and this condition leaves it out.
            if (line.starts_with("Level ")) {
                won.push_back(line);
            }
        }
        ASSERT_GE(won.size(), static_cast<std::size_t>(selection));
        // With selection 4 there may be 4 or 5 lines, the fifth for a win that isn't in the store
        // yet.
        ASSERT_LE(won.size(), static_cast<std::size_t>(selection) + 1);
        EXPECT_EQ(won[0].rfind("Level 1 won: ", 0), 0u) << won[0];
        EXPECT_EQ(std::count_if(won.begin(), won.end(),
                                [](const std::string& line) { return line.find("+10 gems") != std::string::npos; }),
                  1);
        EXPECT_EQ(log.Count("Fight begins: "), 1u);
        EXPECT_EQ(log.Count("Fight won: "), 1u);
        const std::vector<std::string> summary = LinesContaining(log, "Run over: ");
        ASSERT_EQ(summary.size(), 1u);
        // No level was lost, so played and won are the same number, taken from the lines counted
        // above rather than from a fixed figure.
        EXPECT_EQ(summary[0], "Run over: " + std::to_string(won.size()) + " levels played, " +
                                  std::to_string(won.size()) + " won, 0 lost, +10 gems, 75.0 s of game time");
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(session.GetEngine().ActiveScene().FindFirst<GemCounter>()->CurrentGemAmount(), gems);
    }
    // Zero this time, because this test has no spy.
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);

    // A second session on the same store: no tutorial, the stored level, the stored gems.
    options.autoplay = false;
    // Time for the start message to appear; without the bot and without scripted input nobody taps
    // it, so the level isn't begun.
    options.seconds = 1.0;
    GameSession next(options);
    ASSERT_EQ(next.Error(), "");
    next.RunHeadless();
    Scene& scene = next.GetEngine().ActiveScene();
    const UIMessageController& messages = *scene.FindFirst<UIMessageController>();
    // The message counts from 1: selection 3 reads "LEVEL 4".
    EXPECT_EQ(messages.Message()->MessageText()->Text(),
              "<#FFF700>LEVEL " + std::to_string(selection + 1) + "</color>\n\nTap the button to start!");
    // The scene's data has three levels, and a selection past the third is expected to play the
    // last one again.
    EXPECT_EQ(scene.FindFirst<LevelLoader>()->CurrentLevel()->GetSceneObject().Name(),
              selection == 0   ? "Gates Level"
              : selection == 1 ? "Fight Level"
                               : "Traps Level");
    EXPECT_EQ(scene.FindFirst<GemCounter>()->CurrentGemAmount(), gems);
    // Opening and running a session without playing must leave the stored progress as it was.
    EXPECT_EQ(next.GetEngine().Store().GetInt("SelectLevel"), selection);
}

}  // namespace
}  // namespace tw
