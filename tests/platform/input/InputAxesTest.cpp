/*
 * Checks how key, stick, drag and device bindings turn raw input into named axes and buttons. A
 * test queues changes on the Input, calls Frame to settle and evaluate them, then reads the result
 * back from the same Input by name. The InputAxes object lives as long as the test, so ramps, the
 * stick's origin and a held press carry over from frame to frame. The last test needs no frames:
 * it feeds faulty JSON to the parser and looks at the reported paths.
 */
#include "platform/assets/LoadErrors.h"
#include "platform/input/Input.h"
#include "platform/input/InputAxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

constexpr float DT = 0.1f;
// The screen is split at 270: presses at x = 100 land on the stick half, those at x = 400 on the
// orbit half.
constexpr float WIDTH = 540.0f;

// A failed parse marks the test as failed but still returns empty bindings, because the fixture's
// constructor needs a value to go on with.
InputBindings Bindings(const std::string& json) {
    LoadErrors errors;
    std::optional<InputBindings> bindings = InputBindings::Parse(Json::parse(json), "input.json", errors);
    EXPECT_TRUE(bindings.has_value()) << errors.Describe();
    return bindings.value_or(InputBindings{});
}

// Horizontal and Vertical give no sensitivity or gravity, so the ramp tests rest on the defaults.
// The stick radius and drag scale are the numbers behind the expected values below: 80 pixels is
// full deflection, and 20 pixels of drag give 0.1.
const char* const SHIPPED_LIKE = R"({
  "stickRadius": 80, "orbitButton": 1,
  "axes": [
    {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"], "stick": "x"},
    {"name": "Vertical", "positive": ["W"], "negative": ["S"], "stick": "y"},
    {"name": "Mouse X", "drag": "x", "dragScale": 0.005},
    {"name": "Mouse Y", "drag": "y", "dragScale": 0.005},
    {"name": "Mouse ScrollWheel", "positive": ["PageUp"], "sensitivity": 0, "gravity": 0, "device": "Wheel"}
  ],
  "buttons": [{"name": "Jump", "keys": ["Space"], "tap": true}]
})";

/// An input and the bindings evaluated on it frame by frame, as the engine does after the input settles.
class InputAxesTest : public ::testing::Test {
protected:
    InputAxesTest() : axes(Bindings(SHIPPED_LIKE)) {}

    // BeginFrame has to come first: it settles the queued changes, and Evaluate works on the
    // settled state.
    void Frame() {
        input.BeginFrame();
        axes.Evaluate(input, DT, WIDTH);
    }

    Input input;
    InputAxes axes;
};

// D is held for five frames: 0.3, 0.6, 0.9, then 1.2 capped to 1, and 1 again. Swapping D for the
// left arrow gives -0.3 instead of 0.7, since the old value is dropped. Letting go moves back by
// 0.3 a frame and stops at 0.
TEST_F(InputAxesTest, KeysRampTheAxisUpAndBackAndSnapOnReversal) {
    std::vector<float> values;
    input.SetKey(Key::D, true);
    for (int i = 0; i < 5; ++i) {
        Frame();
        values.push_back(input.GetAxis("Horizontal"));
    }
    input.SetKey(Key::D, false);
    input.SetKey(Key::LeftArrow, true);
    Frame();
    values.push_back(input.GetAxis("Horizontal"));
    input.SetKey(Key::LeftArrow, false);
    Frame();
    values.push_back(input.GetAxis("Horizontal"));
    // 3 units a second at 0.1 s a frame; a reversal starts again from 0.
    const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, -0.3f, 0.0f};
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], expected[i], 1e-5f) << i;
    }
    // Both directions held cancel out.
    input.SetKey(Key::D, true);
    input.SetKey(Key::A, true);
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

// With no key held the bindings give 0, so the set -0.2 wins; after two frames of W they give 0.6,
// which is farther out.
TEST_F(InputAxesTest, ASetAxisAndTheBindingsGiveWhicheverIsFartherFromZero) {
    input.SetAxis("Vertical", -0.2f);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.2f);
    input.SetKey(Key::W, true);
    Frame();
    Frame();
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.6f, 1e-5f);
    input.SetKey(Key::PageUp, true);
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 1.0f);  // no smoothing: at once, and back at once
    input.SetKey(Key::PageUp, false);
    // The axis names "Wheel" as its device, so a value set under that name shows up under "Mouse
    // ScrollWheel". The released key gives 0 in the same frame and does not mask it.
    input.SetAxis("Wheel", -0.5f);
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), -0.5f);
    EXPECT_EQ(input.GetAxis("Unbound"), 0.0f);
}

// Deflection is the offset from the landing point divided by 80, with up positive: 40 pixels right
// give 0.5, and 240 down give -3, held at -1. The offset (60, 80) has length 100, so it is scaled
// to (0.6, -0.8), keeping its direction. Every value is reached within one frame, so the stick
// does not ramp as keys do.
TEST_F(InputAxesTest, TheLeftHalfIsAStickFromWhereTheFingerLanded) {
    struct Case {
        Vec2 to;
        float horizontal;
        float vertical;
    };
    const std::vector<Case> cases = {
        {{100.0f, 500.0f}, 0.0f, 0.0f},  {{140.0f, 500.0f}, 0.5f, 0.0f},  {{100.0f, 420.0f}, 0.0f, 1.0f},
        {{100.0f, 740.0f}, 0.0f, -1.0f}, {{160.0f, 580.0f}, 0.6f, -0.8f},  // past the rim: kept at length 1
    };
    input.PressPointer(0, Vec2(100.0f, 500.0f));
    Frame();
    for (const Case& c : cases) {
        input.MovePointer(c.to);
        Frame();
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-5f) << c.to.x << "," << c.to.y;
        EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    }
    input.ReleasePointer(0, Vec2(160.0f, 580.0f));
    Frame();
    // The last case left -0.8 here; lifting the finger drops it to 0 at once, with no ramp back.
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputAxesTest, TheRightHalfAndTheOrbitButtonDragTheOrbitAxes) {
    input.PressPointer(0, Vec2(400.0f, 500.0f));
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    // 20 pixels right times 0.005 is 0.1, and 10 pixels up is 0.05.
    input.MovePointer(Vec2(420.0f, 490.0f));
    Frame();
    EXPECT_NEAR(input.GetAxis("Mouse X"), 0.1f, 1e-6f);
    EXPECT_NEAR(input.GetAxis("Mouse Y"), 0.05f, 1e-6f);  // up the screen is positive
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);  // a drag is a movement per frame
    input.ReleasePointer(0, Vec2(420.0f, 490.0f));
    input.MovePointer(Vec2(300.0f, 490.0f));
    Frame();
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);  // moving without a press orbits nothing

    // The orbit button drags wherever it is pressed, the left half included.
    input.PressPointer(1, Vec2(50.0f, 300.0f));
    Frame();
    input.MovePointer(Vec2(30.0f, 300.0f));
    Frame();
    // 20 pixels left give -0.1. At x = 50 the primary button would have worked the stick, so
    // Horizontal must stay at 0.
    EXPECT_NEAR(input.GetAxis("Mouse X"), -0.1f, 1e-6f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputAxesTest, APressTheUserInterfaceTookIsNeitherStickNorOrbit) {
    input.PressPointer(0, Vec2(100.0f, 500.0f));
    // Frame is split up here because the press can be consumed only after BeginFrame has settled
    // it and must be consumed before Evaluate sees it. The claim lasts for the whole press: the
    // later move of 80 pixels up would otherwise read as 1.
    input.BeginFrame();
    input.ConsumePointer();
    axes.Evaluate(input, DT, WIDTH);
    input.MovePointer(Vec2(100.0f, 420.0f));
    Frame();
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputAxesTest, BoundButtonsGoDownHoldAndGoUp) {
    input.SetKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    input.SetKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    // A script's own button still reads as before.
    input.SetButton("Jump", true);
    Frame();
    EXPECT_TRUE(input.GetButton("Jump"));
}

// Whether a press is a tap is known only when it ends, so the button stays up while the finger is
// down. A tap then gives one frame with both GetButton and GetButtonDown true, and the next frame
// is up again. The first case moves by about 6 pixels, which still counts as a tap.
TEST_F(InputAxesTest, AQuickTapOnTheOrbitHalfJumpsForOneFrame) {
    struct Case {
        Vec2 at;
        Vec2 liftedAt;
        int heldFrames;
        bool jumps;
    };
    const std::vector<Case> cases = {
        {{400.0f, 500.0f}, {405.0f, 503.0f}, 1, true},   // a tap
        {{400.0f, 500.0f}, {400.0f, 500.0f}, 3, false},  // held 0.3 s: a press, not a tap
        {{400.0f, 500.0f}, {440.0f, 500.0f}, 1, false},  // moved: an orbit drag
        {{100.0f, 500.0f}, {100.0f, 500.0f}, 1, false},  // the stick half
    };
    for (const Case& c : cases) {
        input.PressPointer(0, c.at);
        for (int i = 0; i < c.heldFrames; ++i) {
            Frame();
            EXPECT_FALSE(input.GetButton("Jump"));
        }
        input.ReleasePointer(0, c.liftedAt);
        Frame();
        EXPECT_EQ(input.GetButton("Jump"), c.jumps) << c.at.x << " held " << c.heldFrames;
        EXPECT_EQ(input.GetButtonDown("Jump"), c.jumps);
        Frame();
        EXPECT_FALSE(input.GetButton("Jump"));
    }
}

// Each text is valid JSON with one mistake in it, so a failure comes from the bindings' own
// checks. A missing name is reported at the axis that lacks it, an unknown key at the key itself,
// and a wrong root with an empty path.
TEST(InputBindingsTest, ABadFileNamesEveryProblemWithItsPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"axes": [{"name": "H", "positive": ["Dee"]}]})", "/axes/0/positive/0"},
        {R"({"axes": [{"name": "H", "stick": "z"}]})", "/axes/0/stick"},
        {R"({"axes": [{"name": "H", "speed": 2}]})", "/axes/0/speed"},
        {R"({"axes": [{"positive": ["D"]}]})", "/axes/0"},
        {R"({"axes": [{"name": "H", "sensitivity": -1}]})", "/axes/0/sensitivity"},
        {R"({"buttons": [{"name": "Jump", "keys": "Space"}]})", "/buttons/0/keys"},
        {R"({"buttons": [{"name": "Jump", "tap": 1}]})", "/buttons/0/tap"},
        {R"({"orbitButton": 3})", "/orbitButton"},
        {R"({"stickRadius": 0})", "/stickRadius"},
        {R"({"axis": []})", "/axis"},
        {R"([])", ""},
    };
    for (const auto& [json, path] : cases) {
        LoadErrors errors;
        EXPECT_FALSE(InputBindings::Parse(Json::parse(json), "input.json", errors).has_value()) << json;
        // This is a substring search, so a longer path that begins with the expected one would
        // also match.
        EXPECT_NE(errors.Describe().find("input.json: at " + path), std::string::npos) << json << "\n"
                                                                                       << errors.Describe();
    }
}

}  // namespace
}  // namespace tw
