/*
 * Plays a scene once with the bot while recording its input, then plays it again from that
 * recording, and expects both runs to log the same lines. Both runs copy one set of options, so
 * seed, scene and length match and only the source of input differs.
 */
#include "app/GameSession.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace tw {
namespace {

std::vector<std::string> GameLines(const LogCapture& capture) {
    std::vector<std::string> lines;
    for (const LogLine& line : capture.Lines()) {
        // Only the run with autoplay on has the bot, so lines starting with its tag are left out;
        // the tag further into a line doesn't count.
        if (line.text.rfind("[Autoplay]", 0) != 0) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

std::vector<std::string> PlaySession(const Options& options) {
    LogCapture capture;
    {
        // The session ends before the log is read, so lines logged during its teardown are
        // compared too.
        GameSession session(options);
        EXPECT_EQ(session.Error(), "");
        session.RunHeadless();
    }
    return GameLines(capture);
}

TEST(RecordReplayTest, PlayingARecordingBackReproducesTheRun) {
    const auto recording = std::filesystem::temp_directory_path() / ("throngway-record-replay-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(recording);
    Options options;
    options.headless = true;
    options.scene = "Road";
    options.dataDir = std::string(THRONGWAY_TEST_DATA_DIR) + "/game";
    options.prefs = ":memory:";
    options.seed = 5;
    options.seconds = 40.0;

    Options recorded = options;
    recorded.autoplay = true;
    recorded.record = recording.string();
    const std::vector<std::string> played = PlaySession(recorded);
    ASSERT_TRUE(std::filesystem::exists(recording));

    Options replayed = options;
    replayed.input = recording.string();
    const std::vector<std::string> again = PlaySession(replayed);
    // Keeps two nearly empty logs from passing as equal.
    EXPECT_GT(played.size(), 5u);
    EXPECT_EQ(again, played) << "the same taps and drags on the same frames give the same game";
    std::filesystem::remove(recording);
}

}  // namespace
}  // namespace tw
