// A recorded headless run of the shipped game: the bot plays the first three levels with a fixed
// seed, and the log and the store must come out exactly as they did when the run was recorded. It
// holds every change to the engine's speed to leaving the game's outcome alone.

#include "app/GameSession.h"
#include "level/StoreKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace tw {
namespace {

const std::filesystem::path FIXTURE =
    std::filesystem::path(THRONGWAY_TEST_DATA_DIR) / "runs" / "first_three_levels.txt";
constexpr int LEVELS = 3;
const char* const FIGHT_LINE = "[Fight Debug]";

/// FNV-1a over the lines, each ended by a newline.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    int lines = 0;
    void Add(const std::string& line) {
        for (const char c : line + "\n") {
            value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        ++lines;
    }
};

/// The log with every run of per-frame fight lines folded into its length and digest, so the
/// fixture stays short while any change to any line shows, near the place it happened.
std::vector<std::string> Summary(const std::vector<LogLine>& log) {
    std::vector<std::string> summary;
    Digest fight;
    const auto fold = [&summary, &fight] {
        if (fight.lines > 0) {
            std::ostringstream line;
            line << "  ... " << fight.lines << " fight lines, digest " << std::hex << fight.value;
            summary.push_back(line.str());
        }
        fight = {};
    };
    for (const LogLine& line : log) {
        if (line.text.find(FIGHT_LINE) != std::string::npos) {
            fight.Add(line.text);
            continue;
        }
        fold();
        summary.push_back(line.text);
    }
    fold();
    return summary;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(RecordedRunTest, TheBotsRunOfTheFirstLevelsLogsAndStoresExactlyAsRecorded) {
    const auto store = std::filesystem::temp_directory_path() / ("throngway-recorded-run-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    Options options;
    options.headless = true;
    options.scene = "CoreScene_Demo";
    options.prefs = store.string();
    options.autoplay = true;
    options.seed = 7;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.dt = 1.0f / 30.0f;

    std::vector<std::string> summary;
    {
        LogCapture capture;
        GameSession session(options);
        ASSERT_EQ(session.Error(), "");
        Engine& engine = session.GetEngine();
        for (int frame = 0; frame < 30 * 600 && engine.Store().GetInt(StoreKeys::SELECT_LEVEL) < LEVELS;
             ++frame) {
            engine.RunFrame(options.dt);
        }
        Log::Flush();
        summary = Summary(capture.Lines());
        PersistentStore& progress = engine.Store();
        for (const char* key : {StoreKeys::SELECT_LEVEL, StoreKeys::UNLOCKED_LEVELS, StoreKeys::GEMS_AMOUNT,
                                StoreKeys::TUTORIAL_IS_SHOWN}) {
            summary.push_back(std::string("store ") + key + " = " + std::to_string(progress.GetInt(key)));
        }
    }
    std::filesystem::remove(store);

    if (std::getenv("THRONGWAY_RECORD_RUN") != nullptr) {
        // Recording a new run is a deliberate act: only when the game's rules change on purpose.
        std::filesystem::create_directories(FIXTURE.parent_path());
        std::ofstream out(FIXTURE);
        for (const std::string& line : summary) {
            out << line << "\n";
        }
        GTEST_SKIP() << "recorded " << FIXTURE;
    }
    const std::vector<std::string> recorded = ReadLines(FIXTURE);
    ASSERT_FALSE(recorded.empty()) << "no recorded run at " << FIXTURE;
    for (std::size_t i = 0; i < std::min(recorded.size(), summary.size()); ++i) {
        ASSERT_EQ(summary[i], recorded[i]) << "the run departs from the recording at its line " << i + 1;
    }
    EXPECT_EQ(summary.size(), recorded.size());
}

}  // namespace
}  // namespace tw
