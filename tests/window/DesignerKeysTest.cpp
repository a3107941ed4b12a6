// The designers' keys in a real window: F3's overlay drawn into the frame, F5's reload of the level.
#include "app/WindowedGame.h"
#include "app/designer/DesignerTools.h"
#include "core/GameEvents.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tw {
namespace {

// Opens the demo scene in a real window with the overlay on, sends F3 and then F5 through xdotool,
// and checks the outcome in the designer tools' state, in the log and in pixels read back from the
// frame. Frames are run by hand at one fixed step. A key press shows its effect only in frames run
// after it, so each press is followed by a few.
constexpr float DT = 1.0f / 60.0f;

/// How many pixels of the frame's top-left corner, where the overlay prints its figures, are near white.
int WhiteInCorner(const GlRenderer& renderer) {
    // ReadPixels fills in both sizes, and the loops stop at them as well as at the corner's own
    // limits, so a smaller frame is not read past its end. With four bytes a pixel, (8, 8) in a
    // frame 540 wide starts at byte (8 * 540 + 8) * 4 = 17312.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = renderer.ReadPixels(width, height);
    int white = 0;
    for (int y = 8; y < 70 && y < height; ++y) {
        for (int x = 8; x < 300 && x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
            white += pixels[i] > 225 && pixels[i + 1] > 225 && pixels[i + 2] > 225 ? 1 : 0;
        }
    }
    return white;
}

bool PressKey(const std::string& key) {
    const std::string command =
        "xdotool search --sync --name '^Throngway$' windowfocus --sync %1 key " + key + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(DesignerKeysTest, TheOverlayIsDrawnIntoTheFrameF3HidesItAndF5ReloadsThePlayingLevel) {
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is not installed (tools/setup.sh installs it)";
    }
    Options options;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.scene = "CoreScene_Demo";
    options.prefs = ":memory:";
    options.dt = DT;
    options.debugDraw = true;
    std::string error;
    auto game = WindowedGame::Open(options, error);
    ASSERT_NE(game, nullptr) << error;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            game->Frame(DT);
        }
    };
    frames(40);
    ASSERT_TRUE(game->Designer().OverlayOn());
    EXPECT_FALSE(game->Designer().Drawing().Empty());
    const int withOverlay = WhiteInCorner(game->Renderer());
    EXPECT_GT(withOverlay, 200) << "the overlay's figures are not in the frame";

    ASSERT_TRUE(PressKey("F3"));
    frames(3);
    EXPECT_FALSE(game->Designer().OverlayOn());
    EXPECT_TRUE(game->Designer().Drawing().Empty()) << "an overlay that is off collects nothing";
    // Bright scenery may lie under the figures, so a quarter is allowed instead of zero: from 201
    // white pixels, at most 49 may stay.
    EXPECT_LT(WhiteInCorner(game->Renderer()), withOverlay / 4);

    LogCapture log;
    ASSERT_TRUE(PressKey("F5"));
    frames(3);
    EXPECT_TRUE(log.Contains("Reloaded levels/level_01.json in "));
    EXPECT_TRUE(game->Designer().ShownProblems().empty());
    GameEvents::Clear();
}

}  // namespace
}  // namespace tw
