// What the window's own events do to the game: a minimised or hidden window sleeps, the wheel and the
// right mouse button reach the bindings, and a press on a panel never steers the crowd.
#include "app/WindowedGame.h"
#include "core/GameEvents.h"
#include "crowd/PlayerCrowdMover.h"
#include "freeroam/PlayerCamera.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/GameWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace tw {
namespace {

// Drives the windowed game with SDL events pushed into the queue, in place of a person at the
// mouse or the window manager. A pushed event does nothing by itself: the game reads it in a
// following Step, so the tests alternate pushes with steps and then look at the input, the clock,
// the camera or the crowd. The event helpers need an open game, because they take the window from
// the current GL context. Preferences stay in memory, so runs leave no settings to each other.
Options WindowOptions(const char* scene) {
    Options options;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.scene = scene;
    options.prefs = ":memory:";
    options.dt = 1.0f / 60.0f;
    return options;
}

Uint32 WindowId() {
    return SDL_GetWindowID(SDL_GL_GetCurrentWindow());
}

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = what;
    SDL_PushEvent(&event);
}

// The position is in window coordinates from the top-left corner. A `which` of zero marks an
// ordinary mouse, not SDL's mouse made from touches.
void PushMouseButton(bool down, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.which = 0;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Position and movement are separate fields and nothing here ties them together; the caller must
// pass a movement that suits its check.
void PushMouseMove(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.which = 0;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

// SDL carries the wheel twice, as whole notches and as a fraction. For 0.5 the whole field is cut
// to 0 and only preciseY keeps the half; for -3 both agree.
void PushWheel(float notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.which = 0;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

// Counts processor time over all the process's threads. A sleeping process adds almost nothing,
// while one thread spinning for a second adds about a second, which is what tells waiting from
// polling.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WindowEventsTest : public ::testing::Test {
protected:
    // The event hub outlives a game, so a handler such as CountDrag would otherwise stay
    // subscribed in the next test.
    void TearDown() override { GameEvents::Clear(); }

    // A fatal ASSERT cannot be used in a function that returns a value, so a failed opening is
    // reported here and each test stops on the null itself.
    std::unique_ptr<WindowedGame> Open(const char* scene) {
        std::string error;
        auto game = WindowedGame::Open(WindowOptions(scene), error);
        EXPECT_NE(game, nullptr) << error;
        return game;
    }
};

struct PauseCase {
    const char* what;
    std::function<void()> pause;
    Uint8 resume;
};

// The game is run as a player runs it, by the display's clock: Step is one turn of the loop.
TEST_F(WindowEventsTest, AMinimisedOrHiddenWindowSleepsWithoutPlayingAndGoesOnWhenShown) {
    auto game = Open("CoreScene_Demo");
    ASSERT_NE(game, nullptr);
    // The first two cases only push the event and leave the real window alone; the third really
    // hides the window and lets SDL report it.
    const PauseCase cases[] = {
        {"minimised", [] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, SDL_WINDOWEVENT_RESTORED},
        {"hidden", [] { PushWindowEvent(SDL_WINDOWEVENT_HIDDEN); }, SDL_WINDOWEVENT_SHOWN},
        {"unmapped", [] { SDL_HideWindow(SDL_GL_GetCurrentWindow()); }, SDL_WINDOWEVENT_SHOWN},
    };
    const Clock& clock = game->GetEngine().GetClock();
    for (const PauseCase& test : cases) {
        for (int i = 0; i < 5; ++i) {
            game->Step();
        }
        ASSERT_FALSE(game->Window().Paused()) << test.what;
        test.pause();
        game->Step();  // the frame that reads the window's event
        ASSERT_TRUE(game->Window().Paused()) << test.what;
        // Both figures are taken after the step that noticed the pause, so they are the baseline
        // for the sleep alone.
        const double gameTime = clock.GameTime();
        const std::uint64_t frames = clock.FrameCount();

        // Nobody restores the window from inside the loop: another thread does, a second later.
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        std::thread restorer([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            PushWindowEvent(test.resume);
        });
        // This one call spans the whole absence: it returns once the window is back, and the
        // checks below require that it played no frame on the way.
        game->Step();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        restorer.join();
        // The third case left the window truly hidden, and the next checks and cases need it
        // visible.
        SDL_ShowWindow(SDL_GL_GetCurrentWindow());

        // The limits leave room for timer slack: a wait of 1.0 s passes with under 0.3 s of
        // processor time, where a busy loop would use close to the full second.
        EXPECT_GE(wall, 0.9) << test.what << ": the loop did not wait for the window";
        EXPECT_LT(cpu, 0.3 * wall) << test.what << ": the process spun while the window was away";
        EXPECT_EQ(clock.GameTime(), gameTime) << test.what;
        EXPECT_EQ(clock.FrameCount(), frames) << test.what;
        EXPECT_FALSE(game->Window().Paused()) << test.what;

        game->Step();
        EXPECT_EQ(clock.FrameCount(), frames + 1) << test.what;
        EXPECT_GT(clock.GameTime(), gameTime) << test.what;
        // An ordinary frame at 60 Hz adds about 0.017 s, while counting the absence would add at
        // least a second, so 0.05 separates the two clearly.
        EXPECT_LT(clock.GameTime(), gameTime + 0.05)
            << test.what << ": the second away was played as game time";
    }
}

TEST_F(WindowEventsTest, TheWheelZoomsTheOrbitCameraAndTheRightButtonIsPointerButtonOne) {
    auto game = Open("FreeRoam");
    ASSERT_NE(game, nullptr);
    Engine& engine = game->GetEngine();
    Input& input = engine.GetInput();
    for (int i = 0; i < 5; ++i) {
        game->Step();
    }
    PlayerCamera* camera = engine.ActiveScene().FindFirst<PlayerCamera>();
    ASSERT_NE(camera, nullptr);
    const float zoom = camera->Zoom();

    PushWheel(1.0f);
    PushWheel(1.0f);  // two notches between frames add up
    game->Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 2.0f);
    // No wheel event comes before this step, so the axis must fall back to zero and not hold the
    // last turn.
    game->Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f) << "the wheel stopped";
    EXPECT_GT(camera->Zoom(), zoom) << "a wheel turned away from the player brings the camera nearer";
    PushWheel(-3.0f);
    game->Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -3.0f);

    // SDL numbers the right button 3, while the game's input knows it as 1. Press, hold and
    // release are pushed before separate steps because the down and up states are each checked in
    // the step that reads them.
    PushMouseButton(true, SDL_BUTTON_RIGHT, 400, 500);
    game->Step();
    EXPECT_TRUE(input.GetPointerDown(1));
    EXPECT_FALSE(input.GetPointer(0));
    PushMouseMove(430, 500, 30, 0);
    game->Step();
    EXPECT_TRUE(input.GetPointer(1));
    EXPECT_GT(input.GetAxis("Mouse X"), 0.0f) << "the orbit drag turns the camera";
    PushMouseButton(false, SDL_BUTTON_RIGHT, 430, 500);
    game->Step();
    EXPECT_TRUE(input.GetPointerUp(1));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the mouse stopped";

    // A still mouse leaves the axes to what an input script writes.
    input.SetAxis("Mouse X", 0.4f);
    game->Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.4f);
}

// Counts calls across the whole file, so a test must reset it just before the stretch it measures.
int drags = 0;
void CountDrag(Vec2 /*direction*/) {
    ++drags;
}

// A whole drag with the mouse, from `from` to `to`, a frame per move.
void MouseDrag(WindowedGame& game, Vec2 from, Vec2 to) {
    PushMouseButton(true, SDL_BUTTON_LEFT, static_cast<int>(from.x), static_cast<int>(from.y));
    game.Step();
    // Six even moves end exactly on `to`, since the last factor is 1. From x 20 to 520 they fall
    // on 103, 186, 270, 353, 436 and 520 after truncation.
    for (int step = 1; step <= 6; ++step) {
        const Vec2 at = from + (to - from) * (static_cast<float>(step) / 6.0f);
        PushMouseMove(static_cast<int>(at.x), static_cast<int>(at.y), 10, 0);
        game.Step();
    }
    PushMouseButton(false, SDL_BUTTON_LEFT, static_cast<int>(to.x), static_cast<int>(to.y));
    game.Step();
}

TEST_F(WindowEventsTest, ADragThatStartsOnThePausePanelNeverSteersTheCrowd) {
    auto game = Open("CoreScene_Demo");
    ASSERT_NE(game, nullptr);
    Engine& engine = game->GetEngine();
    Input& input = engine.GetInput();
    // The tutorial, then the level-start message: the crowd runs.
    for (int message = 0; message < 2; ++message) {
        for (int i = 0; i < 5; ++i) {
            game->Step();
        }
        input.TapButton("MessageButton");
    }
    for (int i = 0; i < 5; ++i) {
        game->Step();
    }
    const PlayerCrowdMover* mover = engine.ActiveScene().FindFirst<PlayerCrowdMover>();
    ASSERT_NE(mover, nullptr);
    // A crowd that stands still could not be steered anyway, and the checks for no movement would
    // then prove nothing.
    ASSERT_FALSE(mover->IsStopped());
    GameEvents::OnDrag.Subscribe(&CountDrag);

    input.TapButton("PauseButton");
    // The tap needs a frame to open the panel before the mouse goes down on it.
    game->Step();
    const float leash = mover->LeashPos().x;
    drags = 0;
    MouseDrag(*game, Vec2(20, 700), Vec2(520, 700));   // on the dimmed background beside the card
    MouseDrag(*game, Vec2(100, 615), Vec2(440, 615));  // on the card, between its buttons
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(mover->LeashPos().x, leash);

    input.TapButton("ContinueButton");
    game->Step();
    // This is the control for the zero above: it shows that MouseDrag does reach the handler and
    // move the leash once the panel is gone.
    MouseDrag(*game, Vec2(100, 700), Vec2(440, 700));  // the same drag on the road steers
    EXPECT_GT(drags, 0);
    EXPECT_GT(mover->LeashPos().x, leash);
}

}  // namespace
}  // namespace tw
