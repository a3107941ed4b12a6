/*
 * Fixes the rules by which Input turns fed changes into what a frame reads. Presses, moves, axis
 * values and taps wait until BeginFrame, and the getters then read the result. A switch, meaning a
 * pointer button, key or named button, changes at most once per frame; a further change waits for
 * the next frame and holds back the switch and pointer changes fed after it. The switch tests run
 * the same sequences over all three kinds through a small table of functions, while positions,
 * consumed presses, axes and taps have their own tests.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

/* SWITCHES: the same rules for pointer buttons, keys and named buttons */

struct SwitchKind {
    // Goes into the failure message, since all kinds run through the same checks.
    const char* name;
    // Feeds one change: true presses the switch, false releases it. Nothing is readable until
    // BeginFrame.
    std::function<void(Input&, bool)> set;
    std::function<SwitchState(const Input&)> read;  // through the getters the game uses
};

// Each entry stands for one fixed switch and hides its own calls behind set and read. A further
// kind of switch gets all the shared sequences by being added here.
std::vector<SwitchKind> SwitchKinds() {
    return {
        {"primary pointer button",
         [](Input& input, bool down) {
             // Press and release use the same point, so no movement mixes into the sequences.
             down ? input.PressPointer(0, {10.0f, 20.0f}) : input.ReleasePointer(0, {10.0f, 20.0f});
         },
         [](const Input& input) {
             return SwitchState{input.GetPointer(0), input.GetPointerDown(0), input.GetPointerUp(0)};
         }},
        {"key", [](Input& input, bool down) { input.SetKey(Key::LeftShift, down); },
         [](const Input& input) {
             return SwitchState{input.GetKey(Key::LeftShift), input.GetKeyDown(Key::LeftShift),
                                input.GetKeyUp(Key::LeftShift)};
         }},
        {"named button", [](Input& input, bool down) { input.SetButton("Jump", down); },
         [](const Input& input) {
             return SwitchState{input.GetButton("Jump"), input.GetButtonDown("Jump"),
                                input.GetButtonUp("Jump")};
         }},
    };
}

// The order is held, down, up. The frame of the press already counts as held; the frame of the
// release no longer does.
constexpr SwitchState IDLE{false, false, false};
constexpr SwitchState WENT_DOWN{true, true, false};
constexpr SwitchState HELD{true, false, false};
constexpr SwitchState WENT_UP{false, false, true};

// States are compared as text so that a failure prints something like "held=1 down=1 up=0".
std::string Describe(const SwitchState& state) {
    return std::string("held=") + (state.held ? "1" : "0") + " down=" + (state.down ? "1" : "0") +
           " up=" + (state.up ? "1" : "0");
}

// Feeds `feeds[i]` before frame i (a sequence of set calls) and checks what frame i reads.
void ExpectFrames(const SwitchKind& kind, const std::vector<std::vector<bool>>& feeds,
                  const std::vector<SwitchState>& expected) {
    Input input;
    // The number of expected states sets the number of frames. Feeds may be shorter: frames past
    // its end get no input, which lets waiting changes come through one by one.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        const SwitchState before = kind.read(input);
        for (const bool down : frame < feeds.size() ? feeds[frame] : std::vector<bool>{}) {
            kind.set(input, down);
        }
        EXPECT_EQ(Describe(kind.read(input)), Describe(before)) << "nothing changes before the frame begins";
        input.BeginFrame();
        EXPECT_EQ(Describe(kind.read(input)), Describe(expected[frame])) << kind.name << ", frame " << frame;
    }
}

TEST(InputSwitchTest, EdgesLastOneFrameAndHoldingLastsUntilRelease) {
    for (const SwitchKind& kind : SwitchKinds()) {
        // An empty feed is a frame without news: the held state carries over, the edges do not.
        ExpectFrames(kind, {{true}, {}, {}, {false}, {}}, {WENT_DOWN, HELD, HELD, WENT_UP, IDLE});
    }
}

TEST(InputSwitchTest, NoChangeIsLostBetweenTwoFrames) {
    // Each waiting change takes a frame of its own. In the last case the press fed before frame 1
    // queues behind the release left over from frame 0, so frame 1 shows the release, frame 2 the
    // press, and the release fed before frame 2 shows in frame 3.
    for (const SwitchKind& kind : SwitchKinds()) {
        // A tap between two frames is held for one frame, then goes up.
        ExpectFrames(kind, {{true, false}, {}}, {WENT_DOWN, WENT_UP, IDLE});
        // Two taps between two frames make two presses.
        ExpectFrames(kind, {{true, false, true, false}}, {WENT_DOWN, WENT_UP, WENT_DOWN, WENT_UP, IDLE});
        // A release and a new press between frames show the release first.
        ExpectFrames(kind, {{true}, {false, true}, {}}, {WENT_DOWN, WENT_UP, WENT_DOWN, HELD});
        // Changes that wait are not overtaken by later ones fed in the meantime.
        ExpectFrames(kind, {{true, false}, {true}, {false}}, {WENT_DOWN, WENT_UP, WENT_DOWN, WENT_UP, IDLE});
    }
}

TEST(InputSwitchTest, SettingTheStateASwitchAlreadyHasChangesNothing) {
    // A repeat must not take up a frame. In the first sequence the extra presses vanish, so the
    // release fed before frame 2 shows in frame 2 and does not wait behind them.
    for (const SwitchKind& kind : SwitchKinds()) {
        // As a key's auto-repeat or a second press report of the window does.
        ExpectFrames(kind, {{true, true}, {true}, {false, false}, {false}}, {WENT_DOWN, HELD, WENT_UP, IDLE});
        // Releasing a switch that was never pressed must not give an up edge.
        ExpectFrames(kind, {{false}, {}}, {IDLE, IDLE});
    }
}

TEST(InputSwitchTest, ChangesOfDifferentSwitchesArriveInTheSameFrame) {
    Input input;
    input.PressPointer(0, {1.0f, 2.0f});
    input.SetKey(Key::A, true);
    input.SetKey(Key::Space, true);
    input.SetButton("Jump", true);
    // Each pointer button is a switch of its own, so this press does not wait for that of button
    // 0.
    input.PressPointer(1, {1.0f, 2.0f});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointerDown(1));
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetKey(Key::B));
}

TEST(InputSwitchTest, AChangeThatWaitsHoldsBackEverythingFedAfterIt) {
    // The order between switches is kept too: Space was pressed after the pointer went up.
    Input input;
    input.PressPointer(0, {0.0f, 0.0f});
    input.ReleasePointer(0, {0.0f, 0.0f});
    input.SetKey(Key::Space, true);
    // The press goes through, but the release needs another frame, and Space is queued behind it.
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_FALSE(input.GetKey(Key::Space));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp(0));
    // Once the release is through nothing holds Space back, so both show in the same frame.
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
}

/* POINTER */

TEST(InputPointerTest, PositionFollowsThePointerAndATapShowsWhereItWasHeld) {
    Input input;
    EXPECT_EQ(input.PointerPosition(), Vec2(0.0f, 0.0f));
    input.MovePointer({50.0f, 60.0f});
    EXPECT_EQ(input.PointerPosition(), Vec2(0.0f, 0.0f)) << "nothing changes before the frame begins";
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), Vec2(50.0f, 60.0f));

    // Down at A, dragged to B and lifted at C, all between two frames.
    input.PressPointer(0, {100.0f, 800.0f});
    input.MovePointer({140.0f, 790.0f});
    input.ReleasePointer(0, {160.0f, 780.0f});
    input.MovePointer({170.0f, 770.0f});
    // This frame takes the press and the move to (140, 790) and stops at the release, which has to
    // wait. The position is therefore the last one with the button still held. The next frame
    // takes the release at (160, 780) and the move after it, and ends at (170, 770).
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointer(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(140.0f, 790.0f));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(170.0f, 770.0f));
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(170.0f, 770.0f)) << "the position stays where it was last seen";
}

TEST(InputPointerTest, ButtonsOutsideTheRangeReadUpAndOnlyMoveThePointer) {
    Input input;
    // Tests one below the range, the first number past its end and one far beyond. The position is
    // made from the number, so that a position left from the previous round cannot pass for the
    // new one.
    for (const int button : {-1, POINTER_BUTTON_COUNT, 99}) {
        input.PressPointer(button, {float(button), 7.0f});
        input.BeginFrame();
        EXPECT_FALSE(input.GetPointerDown(button));
        EXPECT_FALSE(input.GetPointer(button));
        EXPECT_EQ(input.PointerPosition(), Vec2(float(button), 7.0f));
        input.ReleasePointer(button, {1.0f, 1.0f});
        input.BeginFrame();
        EXPECT_FALSE(input.GetPointerUp(button));
    }
    // Compares with a fresh frame to show that no press out of range landed in one of the real
    // buttons.
    EXPECT_EQ(input.Frame().pointerButtons, InputFrame().pointerButtons);
}

TEST(InputPointerTest, PositionsThatAreNotFiniteAreIgnoredButThePressIsNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Input input;
    input.MovePointer({30.0f, 40.0f});
    input.MovePointer({nan, 1.0f});
    input.PressPointer(0, {1.0f, inf});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    // The point (1, inf) is refused as a whole: its finite x is not taken over either, so the
    // earlier move still counts.
    EXPECT_EQ(input.PointerPosition(), Vec2(30.0f, 40.0f));
}

TEST(InputPointerTest, AConsumedPressReadsAsNothingUntilTheNextPress) {
    Input input;
    input.PressPointer(0, {10.0f, 10.0f});
    input.PressPointer(1, {10.0f, 10.0f});
    input.BeginFrame();
    ASSERT_TRUE(input.GetPointerDown(0));
    // Consuming hides the press from the getters for every button, so button 1 is covered too.
    input.ConsumePointer();  // the press hit a UI button

    const auto readsNothing = [&input](const char* when) {
        for (int button = 0; button < POINTER_BUTTON_COUNT; ++button) {
            EXPECT_FALSE(input.GetPointerDown(button) || input.GetPointer(button) ||
                         input.GetPointerUp(button))
                << when << ", button " << button;
        }
    };
    readsNothing("the frame it was consumed");
    EXPECT_TRUE(input.Frame().pointerButtons[0].down) << "the frame itself keeps what the source gave";
    input.MovePointer({30.0f, 10.0f});
    input.BeginFrame();
    readsNothing("while held");
    EXPECT_EQ(input.PointerPosition(), Vec2(30.0f, 10.0f)) << "the position is not consumed";
    // The release must stay hidden as well, or the game would see the end of a press whose start
    // was taken by the UI.
    input.ReleasePointer(0, {30.0f, 10.0f});
    input.BeginFrame();
    readsNothing("the frame it went up");

    // Only button 0 is pressed anew. This lifts the consumption for button 0 alone, and button 1,
    // still down, keeps reading as nothing.
    input.PressPointer(0, {5.0f, 5.0f});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointer(0));
    EXPECT_FALSE(input.GetPointer(1)) << "a button not pressed again stays consumed";
}

/* AXES AND TAPS */

TEST(InputAxisTest, AxesReadTheirLastValueFromTheNextFrameOn) {
    Input input;
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.SetAxis("Horizontal", 0.25f);
    // Unlike a switch, an axis does not queue its values: the second one replaces the first within
    // the same frame.
    input.SetAxis("Horizontal", -1.0f);
    input.SetAxis("Mouse X", 3.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f) << "an axis keeps its value until it is set again";

    // Mouse X read 3 before, so the 0 below shows that a value that is not finite resets the axis.
    // A pointer position that is not finite is ignored instead and leaves the old one.
    input.SetAxis("Mouse X", std::numeric_limits<float>::quiet_NaN());
    input.SetAxis("Mouse Y", std::numeric_limits<float>::infinity());
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

TEST(InputTapTest, TapsAreTakenOnceInTheFrameTheyArriveIn) {
    Input input;
    input.TapButton("StartButton");
    input.TapButton("Exit_Yes");
    EXPECT_TRUE(input.TakeButtonTaps().empty());
    input.BeginFrame();
    // Taps come out in the order they were fed, and several fit into one frame.
    EXPECT_EQ(input.TakeButtonTaps(), (std::vector<std::string>{"StartButton", "Exit_Yes"}));
    EXPECT_TRUE(input.TakeButtonTaps().empty());
    EXPECT_EQ(input.Frame().buttonTaps.size(), 2u) << "the frame keeps them for a recorder";
    // A new frame starts with an empty tap list, so taps last one frame whether or not they were
    // taken.
    input.BeginFrame();
    EXPECT_TRUE(input.TakeButtonTaps().empty());
    EXPECT_TRUE(input.Frame().buttonTaps.empty());
}

TEST(InputTest, UnknownNamesReadAsNothing) {
    Input input;
    input.SetButton("Fire", false);  // released without ever being pressed
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetButtonUp("Fire"));
    // The release of a name never pressed must not leave an entry in the frame.
    EXPECT_TRUE(input.Frame().buttons.empty());
    EXPECT_EQ(input.GetAxis(""), 0.0f);
}

}  // namespace
}  // namespace tw
