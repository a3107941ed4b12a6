/*
 * Follows log lines from Info, Warning and Error to a capture, the console or a file, including
 * the colour tags in them and the filter that picks what the console shows. The log is shared by
 * the whole process: captures stack up, the file and the console filter stay set until changed,
 * and buffered lines can outlive the test that wrote them. Tests therefore undo what they set, and
 * the console tests flush before they start. Normal lines wait in a buffer for a flush, while
 * errors are written at once.
 */
#include "platform/log/Log.h"
#include "platform/log/LogFilter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

// A bare Object with a chosen name, used as the context of log lines; a line's contextName is
// expected to equal what ObjectName returns.
class Named : public Object {
public:
    explicit Named(std::string name) : _name(std::move(name)) {}
    std::string ObjectName() const override { return _name; }

private:
    std::string _name;
};

// Reduces a capture to its texts, so that one comparison covers content, order and number of
// lines.
std::vector<std::string> TextsOf(const LogCapture& capture) {
    std::vector<std::string> texts;
    for (const LogLine& line : capture.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

/* COLOUR TAGS */

struct TagCase {
    // Shown by SCOPED_TRACE, so a failure names the case it came from.
    const char* name;
    std::string_view text;
    std::string_view stripped;
    // A colour still open at the end of the text is closed with code 39, the default text colour,
    // so it cannot run on into later output. Closing an inner tag writes the outer colour again
    // instead of 39.
    std::string_view ansi;
};

TEST(LogColorTagsTest, StripAndTerminalColoursAgreeOnWhatATagIs) {
    // Each pair of hex digits becomes one number of the colour code: FFF700 gives 255;247;0. In
    // the short form each digit is doubled, so F0a means FF00AA, or 255;0;170. In the eight-digit
    // form the last pair, the alpha, is dropped: 11223344 gives 17;34;51. Five digits, digits that
    // are not hex and unknown colour names make no tag, and the text stays as it is.
    const TagCase cases[] = {
        {"hex tags of a message", "Swipe <#FFF700>LEFT</color> and <#FFF700>RIGHT</color> to move",
         "Swipe LEFT and RIGHT to move",
         "Swipe \x1b[38;2;255;247;0mLEFT\x1b[39m and \x1b[38;2;255;247;0mRIGHT\x1b[39m to move"},
        {"named colour", "<color=red>DeathObstacle is missing _deathPoint reference</color>",
         "DeathObstacle is missing _deathPoint reference",
         "\x1b[38;2;255;0;0mDeathObstacle is missing _deathPoint reference\x1b[39m"},
        {"any letter case, quoted value", "<COLOR=\"Orange\">hot</Color>", "hot",
         "\x1b[38;2;255;165;0mhot\x1b[39m"},
        {"hex value in a color tag", "<color=#00ff00>go</color>", "go", "\x1b[38;2;0;255;0mgo\x1b[39m"},
        {"short and alpha hex forms", "<#F0a>a</color><#11223344>b</color>", "ab",
         "\x1b[38;2;255;0;170ma\x1b[39m\x1b[38;2;17;34;51mb\x1b[39m"},
        {"closing a nested tag restores the outer colour", "<#FF0000>a<#0000FF>b</color>c</color>", "abc",
         "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mc\x1b[39m"},
        {"a colour left open ends at the end", "<#FF0000>open", "open", "\x1b[38;2;255;0;0mopen\x1b[39m"},
        {"a stray closing tag is dropped", "plain</color> text", "plain text", "plain text"},
        {"what is not a colour tag stays text",
         "a < b, <b>bold</b>, <#GGGGGG>, <#12345>, <color=rainbow>, <3 x <",
         "a < b, <b>bold</b>, <#GGGGGG>, <#12345>, <color=rainbow>, <3 x <",
         "a < b, <b>bold</b>, <#GGGGGG>, <#12345>, <color=rainbow>, <3 x <"},
        {"UTF-8 and emoji bytes are kept", "🩸 Blood <#FF0000>красный</color> ❌",
         "🩸 Blood красный ❌", "🩸 Blood \x1b[38;2;255;0;0mкрасный\x1b[39m ❌"},
        {"line breaks inside a text", "<#F400FF>OOPS!</color>\nTry again!", "OOPS!\nTry again!",
         "\x1b[38;2;244;0;255mOOPS!\x1b[39m\nTry again!"},
        {"empty", "", "", ""},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log::StripColorTags(c.text), c.stripped);
        EXPECT_EQ(Log::ColorTagsToAnsi(c.text), c.ansi);
    }
}

/* CAPTURE */

TEST(LogCaptureTest, RecordsEachLineAsGivenWithItsContext) {
    // The object has to outlive the lookup below, which finds it through the id stored in the
    // line.
    Named gate("Gate 3");
    LogCapture capture;
    Log::Info("<#FFF700>LEVEL 1</color>", &gate);
    Log::Warning("❌ Using default blood color (red).");
    Log::Error("boom");

    const std::vector<LogLine>& lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    // A capture keeps the tags; they are stripped only on the way to the console or the file.
    EXPECT_EQ(lines[0].text, "<#FFF700>LEVEL 1</color>");
    EXPECT_EQ(lines[0].contextName, "Gate 3");
    EXPECT_EQ(Object::Find(lines[0].context), &gate);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].contextName, "");
    // A line without a context carries the default id and an empty name.
    EXPECT_EQ(lines[1].context, ObjectId{});
    EXPECT_EQ(lines[2].level, LogLevel::Error);
}

TEST(LogCaptureTest, KeepsTheContextNameAfterTheObjectIsGone) {
    LogCapture capture;
    {
        // The object is destroyed at the closing brace, so the name must have been copied when the
        // line was logged. The id stays in the line but no longer finds anything.
        Named man("Man 7");
        Log::Info("killed", &man);
    }
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].contextName, "Man 7");
    EXPECT_NE(capture.Lines()[0].context, ObjectId{});
    EXPECT_EQ(Object::Find(capture.Lines()[0].context), nullptr);
}

TEST(LogCaptureTest, QueriesMatchTheRawTextAndLevels) {
    LogCapture capture;
    Log::Info("[Fight Debug] player 10 enemy 8");
    Log::Info("[Fight Debug] player 9 enemy 7");
    Log::Warning("[BossFight] boss hp 3");
    Log::Error("<color=red>DeathObstacle is missing _deathPoint reference</color>");

    // The search is for a plain substring, brackets included. "[Fight]" therefore matches nothing:
    // "[Fight Debug]" goes on after the word, and "[BossFight]" has no bracket right before it.
    EXPECT_EQ(capture.Count("[Fight Debug]"), 2u);
    EXPECT_EQ(capture.Count("enemy 7"), 1u);
    EXPECT_EQ(capture.Count("[Fight]"), 0u);
    EXPECT_TRUE(capture.Contains("<color=red>DeathObstacle is missing _deathPoint reference</color>"));
    EXPECT_FALSE(capture.Contains("player 11"));
    EXPECT_EQ(capture.Count(LogLevel::Info), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(capture.Count(LogLevel::Info), 0u);
    // Clearing empties the list but does not end the capture, so new lines still arrive.
    Log::Info("after clearing");
    EXPECT_EQ(TextsOf(capture), std::vector<std::string>{"after clearing"});
}

TEST(LogCaptureTest, TheInnermostCaptureAliveGetsTheLines) {
    LogCapture outer;
    Log::Info("to outer");
    {
        LogCapture inner;
        Log::Warning("to inner");
        EXPECT_EQ(TextsOf(inner), std::vector<std::string>{"to inner"});
    }
    Log::Info("to outer again");

    auto first = std::make_unique<LogCapture>();
    auto second = std::make_unique<LogCapture>();
    // The captures end out of order here. The log has to take out the first one without disturbing
    // the second, and once the second ends it must fall back to the outer one and not to the
    // capture already destroyed.
    first.reset();  // ends before the capture started after it
    Log::Info("to second");
    EXPECT_EQ(TextsOf(*second), std::vector<std::string>{"to second"});
    second.reset();
    Log::Info("to outer last");

    EXPECT_EQ(TextsOf(outer), (std::vector<std::string>{"to outer", "to outer again", "to outer last"}));
}

TEST(LogCaptureTest, RecordsEveryLineFromSeveralThreads) {
    constexpr int THREADS = 4;
    constexpr int LINES_EACH = 500;
    // Created before the threads and destroyed after they are joined, so no thread can log while
    // the capture is going away.
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < LINES_EACH; ++i) {
                Log::Info("from a thread");
            }
        });
    }
    // Counting has to wait for every thread to end; only then is the total exact, 4 times 500, or
    // 2000 lines.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(capture.Count("from a thread"), static_cast<std::size_t>(THREADS * LINES_EACH));
}

/* CONSOLE */

// Standard output is redirected to a file while these run, so it is never a terminal: tags are stripped.
class LogConsoleTest : public testing::Test {
protected:
    void SetUp() override { Log::Flush(); }  // lines of earlier tests must not show up here

    // Runs the body and returns what reached standard output meanwhile. Lines still in the log's
    // buffer when the body returns are not included, so a body that wants its lines back has to
    // flush them itself.
    template <class Body>
    static std::string ConsoleOutput(Body&& body) {
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(LogConsoleTest, ALineShowsItsLevelPlainTextAndContext) {
    Named saw("Saw");
    const std::string output = ConsoleOutput([&] {
        // With echo the lines go to the console as well as into the capture; without it they would
        // stay off the console.
        LogCapture capture(/*echo=*/true);
        Log::Info("Swipe <#FFF700>LEFT</color>", &saw);
        Log::Warning("<color=red>careful</color>");
        Log::Error("🩸 gone");
        Log::Flush();
        EXPECT_EQ(capture.Lines().size(), 3u);
    });
    EXPECT_EQ(output, "[info] Swipe LEFT (context: Saw)\n[warning] careful\n[error] 🩸 gone\n");
}

TEST_F(LogConsoleTest, AViewFiltersTheTerminalWhileTheFileGetsEveryLineAsWritten) {
    const std::string path = testing::TempDir() + "/throngway_log_view.log";
    std::string error;
    ASSERT_TRUE(Log::SetFile(path, error)) << error;
    std::string message;
    const std::optional<LogFilter> view = LogFilter::Parse("-fight", message);
    ASSERT_TRUE(view) << message;
    const std::string output = ConsoleOutput([&] {
        // The filter applies to the whole process, so the default one is put back for later tests,
        // and only after the flush that writes these lines.
        Log::SetConsoleFilter(*view);
        Log::Info("[Fight Debug] Total Fight Pairs: 3");
        Log::Info("<#FFF700>Level</color> 3 won");
        Log::Warning("[Fight] <color=red>careful</color>");
        Log::Flush();
        Log::SetConsoleFilter(LogFilter());
    });
    // An empty path ends the output to the file, so later tests do not write to it.
    ASSERT_TRUE(Log::SetFile("", error));
    EXPECT_EQ(output, "[info] Level 3 won\n");
    std::ifstream file(path);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The filter does not touch the file, which gets all three lines. Their colour tags are
    // stripped here too.
    EXPECT_EQ(written,
              "[info] [Fight Debug] Total Fight Pairs: 3\n[info] Level 3 won\n[warning] [Fight] careful\n");
    std::string why;
    // A file that cannot be opened is reported through the return value and a message that names
    // the path.
    EXPECT_FALSE(Log::SetFile("/no/such/folder/run.log", why));
    EXPECT_NE(why.find("/no/such/folder/run.log"), std::string::npos);
}

TEST(LogFilterTest, LevelsAndSourcesPickTheLinesShown) {
    // Words are split at commas or spaces and applied from left to right. A level word sets the
    // lowest level shown, a minus hides a source, and a plus shows that source alone. The level
    // still counts next to a plus, so "warn +autoplay" hides an Info line from Autoplay.
    const struct {
        const char* view;
        LogLevel level;
        const char* text;
        bool shown;
    } cases[] = {
        {"info", LogLevel::Info, "anything", true},
        {"warn", LogLevel::Info, "anything", false},
        {"warning", LogLevel::Warning, "anything", true},
        {"WARN", LogLevel::Error, "anything", true},
        {"error", LogLevel::Warning, "anything", false},
        {"off", LogLevel::Error, "anything", false},
        {"warn,info", LogLevel::Info, "later words win", true},
        {"-fight", LogLevel::Info, "[Fight Debug] Total Fight Pairs: 3", false},
        {"-fight", LogLevel::Error, "[fight] a fight error is hidden too", false},
        {"-fight", LogLevel::Info, "[BossFight] Boss defeated!", true},
        {"-fight", LogLevel::Info, "Fight begins: 30 men against 12", true},
        {"-fight", LogLevel::Info, "<color=red>[Fight Debug]</color> tagged behind a colour", false},
        {"-bossfight -fight", LogLevel::Info, "[BossFight] Boss HP after damage: 4", false},
        {"+autoplay", LogLevel::Info, "[Autoplay] taps \"START\"", true},
        {"+autoplay", LogLevel::Info, "Gate 1 Catalysed: Value = 10", false},
        {"+autoplay,-autoplay", LogLevel::Info, "[Autoplay] taps", false},
        {"warn +autoplay", LogLevel::Info, "[Autoplay] taps", false},
        {"-fight", LogLevel::Info, "[Fight", true},
    };
    // A source is the bracketed tag at the front of the text, matched from its start and in any
    // letter case. So "-fight" hides "[Fight Debug]" but neither "[BossFight]" nor a text that
    // merely begins with the word. A colour tag before the bracket is passed over, and a bracket
    // that is never closed names no source.
    for (const auto& c : cases) {
        std::string message;
        const std::optional<LogFilter> filter = LogFilter::Parse(c.view, message);
        ASSERT_TRUE(filter) << c.view << ": " << message;
        EXPECT_EQ(filter->Shows(c.level, c.text), c.shown) << c.view << " / " << c.text;
    }
    // A view that cannot be read gives no filter at all, and the message has to name the option it
    // came from.
    for (const char* bad : {"", "loud", "-", "+", "-fi ght!", "warn,,x"}) {
        std::string message;
        EXPECT_FALSE(LogFilter::Parse(bad, message)) << bad;
        EXPECT_NE(message.find("--log"), std::string::npos) << message;
    }
}

TEST_F(LogConsoleTest, ACaptureSilencesTheConsole) {
    const std::string output = ConsoleOutput([] {
        LogCapture capture;
        Log::Info("quiet");
        // Errors otherwise go to the console at once, so this shows that a capture without echo
        // holds back even those.
        Log::Error("quiet too");
        Log::Flush();
    });
    EXPECT_EQ(output, "");
}

TEST_F(LogConsoleTest, LinesWaitForFlushAndAreWrittenOnce) {
    // The lines stay in the buffer after the first body ends. The next flush writes them, and the
    // one after that finds nothing left.
    EXPECT_EQ(ConsoleOutput([] {
                  Log::Info("one");
                  Log::Warning("two");
              }),
              "");
    EXPECT_EQ(ConsoleOutput([] { Log::Flush(); }), "[info] one\n[warning] two\n");
    EXPECT_EQ(ConsoleOutput([] { Log::Flush(); }), "");
}

TEST_F(LogConsoleTest, TheFrameLoopsFlushWaitsForItsInterval) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(Log::FLUSH_EVERY_SECONDS);
    Log::Info("now");
    // Taken before the flush, so the time measured from here is never shorter than the time since
    // the flush itself. If it is still below the interval, the early call below cannot have been
    // due.
    const Clock::time_point written = Clock::now();
    EXPECT_EQ(ConsoleOutput([] { Log::Flush(); }), "[info] now\n");
    Log::Info("soon");
    const std::string early = ConsoleOutput([] { Log::FlushWhenDue(); });
    if (Clock::now() - written < interval) {  // a machine that stalled that long proves nothing here
        EXPECT_EQ(early, "");
    }
    std::this_thread::sleep_for(interval * 1.5);
    const std::string due = ConsoleOutput([] { Log::FlushWhenDue(); });
    // Adding both outputs keeps the check valid on a stalled machine, where the line may already
    // have come out in the early call.
    EXPECT_EQ(early + due, "[info] soon\n");
    EXPECT_EQ(ConsoleOutput([] { Log::FlushWhenDue(); }), "") << "nothing is written twice";
}

TEST_F(LogConsoleTest, AnErrorIsWrittenAtOnceAfterWhatCameBefore) {
    // The error takes the waiting line out with it, so the order is kept. The line after it goes
    // back to waiting for a flush.
    EXPECT_EQ(ConsoleOutput([] {
                  Log::Info("before");
                  Log::Error("failed");
                  Log::Info("after");
              }),
              "[info] before\n[error] failed\n");
    EXPECT_EQ(ConsoleOutput([] { Log::Flush(); }), "[info] after\n");
}

TEST_F(LogConsoleTest, AFullBufferIsWrittenWithoutWaitingForFlush) {
    const std::string text(1000, 'x');
    // A written line takes 1008 bytes: 7 for the level, 1000 of text and the line break. The 70
    // lines make 70 560 bytes, and the 66th passes the 65 536 bytes of 64 KiB.
    const std::string line = "[info] " + text + "\n";
    constexpr int LINES = 70;  // 70 000 bytes of text, past the 64 KiB the buffer holds
    const std::string written = ConsoleOutput([&] {
        for (int i = 0; i < LINES; ++i) {
            Log::Info(text);
        }
    });
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.size() % line.size(), 0u) << "only whole lines are written";
    const std::string rest = ConsoleOutput([] { Log::Flush(); });
    // What was written early and what the flush adds must make up all 70 lines, with nothing lost
    // or written twice.
    EXPECT_EQ(written.size() + rest.size(), LINES * line.size());
}

TEST_F(LogConsoleTest, ExitWritesWhatIsStillBuffered) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Empties the C library's own buffer first; otherwise the child would inherit a copy of it and
    // write those bytes again when it exits.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must end inside this block. If it went on, it would run the rest of the tests a
    // second time.
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        Log::Info("last words");
        // exit runs the exit handlers and the destructors of static objects, the last chance for
        // buffered lines to be written. _exit would skip both.
        std::exit(0);
    }
    // The parent has to close its own writing end, or the read below would never see the end of
    // the pipe and would wait forever.
    close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    ssize_t count = 0;
    // A read may return just part of the output, so the pieces are joined until 0 marks the end of
    // the pipe.
    while ((count = read(pipeEnds[0], chunk, sizeof chunk)) > 0) {
        output.append(chunk, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Collects the child only after the pipe is drained, so the child cannot be stuck writing to a
    // full pipe while the parent waits for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output, "[info] last words\n");
}

}  // namespace
}  // namespace tw
