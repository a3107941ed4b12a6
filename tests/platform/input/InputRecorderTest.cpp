/*
 * Checks that input recorded to a file and played back gives the same frames again. RunFrames is
 * the shared loop: it feeds an Input, settles it, optionally records it, and keeps a copy of each
 * frame. A test records one run, lets the recorder go out of scope, and has Play run the file
 * through the same loop without a recorder. The two lists are then compared frame by frame.
 * Further tests pin down the exact text of a recording and the error for a path that cannot be
 * written.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string DATA_DIR = THRONGWAY_TEST_DATA_DIR;
// Recording and playback advance by the same step, so a script source sees the same times in both
// runs.
constexpr float FRAME_TIME = 0.02f;

// Binary mode keeps line ends as written, so a comparison covers every byte. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs `frames` frames as the engine does (feed, begin the frame, record, let the game read) and
// returns what each frame held.
std::vector<InputFrame> RunFrames(int frames, const std::function<void(std::uint64_t, double, Input&)>& feed,
                                  InputRecorder* recorder) {
    Input input;
    std::vector<InputFrame> seen;
    double gameTime = 0.0;
    // Frames count from 1, like the frame numbers written to the recording.
    for (std::uint64_t frame = 1; frame <= static_cast<std::uint64_t>(frames); ++frame) {
        gameTime += FRAME_TIME;
        feed(frame, gameTime, input);
        input.BeginFrame();
        if (recorder != nullptr) {
            // Recorded after BeginFrame, so the settled frame is what gets written, and before the
            // consuming below, which belongs to the game.
            recorder->Record(frame, input);
        }
        // What the game and the UI do must not change what is recorded.
        if (input.GetPointerDown(0) && frame % 2 == 0) {
            input.ConsumePointer();
        }
        input.TakeButtonTaps();
        // The copy is taken after the consuming. Playback goes through the same steps on the same
        // frames, so the two lists stay comparable.
        seen.push_back(input.Frame());
    }
    return seen;
}

// A script that fails to load marks the test as failed, but the frames are still run so that the
// caller gets its list.
std::vector<InputFrame> Play(const fs::path& path, int frames) {
    const InputScriptLoad load = InputScript::Load(path);
    EXPECT_TRUE(load.Ok()) << load.Describe();
    ScriptedInputSource source(load.script);
    return RunFrames(
        frames,
        [&source](std::uint64_t frame, double time, Input& input) { source.Apply(frame, time, input); },
        nullptr);
}

// Stops at the first difference, since one wrong frame usually upsets those after it. The
// assertions leave only this helper, not the calling test.
void ExpectSameFrames(const std::vector<InputFrame>& played, const std::vector<InputFrame>& recorded) {
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_TRUE(played[i] == recorded[i]) << "frame " << i + 1 << " differs";
    }
}

class InputRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "throngway-input-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
        // is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed clean-up cannot break a
        // test.
        fs::remove_all(_folder, ignored);
    }

    fs::path _folder;
};

TEST_F(InputRecorderTest, PlayingARecordingOfAScriptGivesTheSameFrames) {
    const InputScriptLoad load = InputScript::Load(DATA_DIR + "/input/session.jsonl");
    ASSERT_TRUE(load.Ok()) << load.Describe();
    ScriptedInputSource source(load.script);
    const fs::path recording = _folder / "session.jsonl";
    std::vector<InputFrame> recorded;
    {
        InputRecorder recorder(recording);
        recorded = RunFrames(
            20,
            [&source](std::uint64_t frame, double time, Input& input) { source.Apply(frame, time, input); },
            &recorder);
        ASSERT_TRUE(recorder.Ok()) << recorder.Error();
    }
    // Shows that 20 frames reach the end of the script; with fewer, its last entries would go
    // unchecked.
    ASSERT_TRUE(source.Finished());
    // The recorder's block has ended by now. No test of a good recording calls Flush, so the file
    // must be complete once the recorder is destroyed.
    ExpectSameFrames(Play(recording, 20), recorded);
}

TEST_F(InputRecorderTest, PlayingARecordingOfAnyFeedingGivesTheSameFrames) {
    // Bursts of changes between frames, repeats, buttons out of range and taps, as a busy window gives.
    std::mt19937 random(2024);
    // Gives 0 to count - 1, so count must be above 0. With the fixed seed, every run of one build
    // repeats the same feed and a failure can be reproduced.
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const Key keys[] = {Key::A, Key::W, Key::Space, Key::LeftShift};
    const char* const buttons[] = {"Jump", "Fire"};
    const char* const axes[] = {"Horizontal", "Mouse X", "Mouse ScrollWheel"};
    const auto feed = [&](std::uint64_t, double, Input& input) {
        // Zero to four changes a frame; the count is drawn once, before the loop.
        for (int change = pick(5); change > 0; --change) {
            // Thirds have no exact float value, nor do the sevenths used for axes below. The
            // frames are compared exactly, so the recording must write enough digits to read back
            // the same number.
            const Vec2 position(static_cast<float>(pick(540)) + 0.25f * static_cast<float>(pick(4)),
                                static_cast<float>(pick(960)) / 3.0f);
            switch (pick(8)) {
                case 0:
                    // The extra 1 lets the draw reach POINTER_BUTTON_COUNT itself, one past the
                    // last button.
                    input.PressPointer(pick(POINTER_BUTTON_COUNT + 1), position);
                    break;
                case 1:
                    input.ReleasePointer(pick(POINTER_BUTTON_COUNT + 1), position);
                    break;
                case 2:
                    input.MovePointer(position);
                    break;
                case 3:
                    input.SetKey(keys[pick(4)], pick(2) == 0);
                    break;
                case 4:
                    input.SetButton(buttons[pick(2)], pick(2) == 0);
                    break;
                case 5:
                    input.SetAxis(axes[pick(3)], static_cast<float>(pick(21) - 10) / 7.0f);
                    break;
                case 6:
                    input.TapButton(pick(2) == 0 ? "StartButton" : "Exit_No");
                    break;
                default:
                    break;  // a quiet frame
            }
        }
    };
    const fs::path recording = _folder / "busy.jsonl";
    std::vector<InputFrame> recorded;
    {
        InputRecorder recorder(recording);
        recorded = RunFrames(600, feed, &recorder);
    }
    // The random feed plays no part here: playback has only the file to go by.
    ExpectSameFrames(Play(recording, 600), recorded);
}

TEST_F(InputRecorderTest, WritesOnlyWhatChangedWithTheFrameNumber) {
    const fs::path recording = _folder / "small.jsonl";
    {
        InputRecorder recorder(recording);
        RunFrames(
            4,
            [](std::uint64_t frame, double, Input& input) {
                // A press and a release arrive in the same frame, yet the release is expected in
                // frame 3: BeginFrame holds it back so that the press is seen for one frame. Frame
                // 4 sets the axis to the value it already has, which must write nothing.
                if (frame == 2) {
                    input.PressPointer(0, {270.0f, 800.0f});
                    input.ReleasePointer(0, {270.0f, 800.0f});
                    input.SetAxis("Horizontal", 1.0f);
                } else if (frame == 4) {
                    input.SetAxis("Horizontal", 1.0f);
                    input.MovePointer({271.5f, 800.0f});
                }
            },
            &recorder);
    }
    // Frame 1 has no line as nothing changed in it. Whole numbers are written without a decimal
    // point: 270, but 271.5.
    EXPECT_EQ(ReadText(recording),
              "# Recorded input, one change per line; play it back with --input\n"
              "{\"frame\": 2, \"pointer\": \"down\", \"x\": 270, \"y\": 800}\n"
              "{\"frame\": 2, \"axis\": \"Horizontal\", \"value\": 1}\n"
              "{\"frame\": 3, \"pointer\": \"up\", \"x\": 270, \"y\": 800}\n"
              "{\"frame\": 4, \"pointer\": \"move\", \"x\": 271.5, \"y\": 800}\n");
}

TEST_F(InputRecorderTest, APathThatCannotBeWrittenIsOneClearError) {
    // The first path lies in a folder that does not exist, the second is itself a folder.
    const fs::path paths[] = {_folder / "missing" / "folder" / "input.jsonl", _folder};
    for (const fs::path& path : paths) {
        LogCapture log;
        InputRecorder recorder(path);
        EXPECT_FALSE(recorder.Ok());
        // rfind from position 0 tests for a prefix; the reason that follows depends on the system
        // and is left open.
        EXPECT_EQ(recorder.Error().rfind("Cannot write the input recording \"" + path.string() + "\": ", 0),
                  0u)
            << recorder.Error();
        Input input;
        input.PressPointer(0, {1.0f, 1.0f});
        input.BeginFrame();
        // Recording and flushing after the failure must add no further errors: the log still holds
        // one for each path.
        recorder.Record(1, input);
        EXPECT_FALSE(recorder.Flush());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text, recorder.Error());
    }
    // The recorder must not create missing parent folders.
    EXPECT_FALSE(fs::exists(_folder / "missing"));
}

}  // namespace
}  // namespace tw
