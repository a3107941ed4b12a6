// The game in a real window on a virtual display: what it draws, and what the real mouse does.
#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>

namespace tw {
namespace {

// Runs the demo scene in a real window and checks it from outside, by pixels read back from the
// frame and by a mouse moved with xdotool. The picture tests ask the camera or the UI layout where
// something should be, then compare the pixel there with the expected colour. The drag test
// records the input of a windowed run, replays it in a headless session and compares the crowd
// part by part. That comparison rests on both runs having the same options, fixed step and number
// of frames.
constexpr float DT = 1.0f / 60.0f;

Options WindowedOptions() {
    Options options;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.scene = "CoreScene_Demo";
    options.prefs = ":memory:";
    options.dt = DT;
    return options;
}

struct Pixel {
    int r, g, b;
};

class Picture {
public:
    // Takes a copy of the frame as it is now, so frames run later do not change it; build a new
    // Picture after drawing again.
    explicit Picture(const GlRenderer& renderer) { _pixels = renderer.ReadPixels(_width, _height); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The right and bottom edges are outside: in a picture 540 wide, x may be 539.9 but not 540.
    bool Inside(const Vec2& at) const { return at.x >= 0 && at.y >= 0 && at.x < _width && at.y < _height; }
    // Does no bounds check, so the point must be Inside. Fractions are cut off: (10.7, 2.0) in a
    // picture 540 wide reads from byte (2 * 540 + 10) * 4 = 4360.
    Pixel At(const Vec2& at) const {
        const std::size_t i = (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(_width) +
                               static_cast<std::size_t>(at.x)) *
                              4;
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
    }
    // Looks at one pixel in seven to keep the set small, so the result can be lower than the true
    // number but never higher. Alpha is left out.
    std::size_t DistinctColours() const {
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < _pixels.size(); i += 4 * 7) {
            colours.insert(_pixels[i] | (_pixels[i + 1] << 8) | (_pixels[i + 2] << 16));
        }
        return colours.size();
    }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

// Each channel must be close by itself; a good match in one does not make up for another. A
// channel of 0.5 becomes 127, so a tolerance of 30 accepts 97 to 157.
bool Near(const Pixel& p, const Rgba& c, int tolerance) {
    return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance &&
           std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}

std::string Describe(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

Crowd* PlayerCrowd(Engine& engine) {
    for (Crowd* crowd : engine.ActiveScene().FindAll<Crowd>()) {
        if (crowd->IsPlayerCrowd()) {
            return crowd;
        }
    }
    return nullptr;
}

// Gives one position for each mesh part, not for each man, in the order the tree is walked. The
// drag test relies on that order, as it compares two runs index by index. Without a player crowd
// the list is empty.
std::vector<Vec3> MenPositions(Engine& engine) {
    std::vector<Vec3> positions;
    if (Crowd* crowd = PlayerCrowd(engine)) {
        for (const MeshRenderer* part : crowd->GetSceneObject().GetBehavioursInChildren<MeshRenderer>()) {
            positions.push_back(part->GetSceneObject().Position());
        }
    }
    return positions;
}

class WindowedGameTest : public ::testing::Test {
protected:
    void TearDown() override { GameEvents::Clear(); }

    std::unique_ptr<WindowedGame> Open(const Options& options) {
        std::string error;
        auto game = WindowedGame::Open(options, error);
        EXPECT_NE(game, nullptr) << error;
        return game;
    }
};

TEST_F(WindowedGameTest, AKnownFrameShowsTheRoadUnderTheRoadAndTheCrowdWhereTheCameraSeesIt) {
    auto game = Open(WindowedOptions());
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 40; ++i) {
        game->Frame(DT);
    }
    Engine& engine = game->GetEngine();
    EXPECT_EQ(game->World().FrameCount(), 40u);
    // The road is measured without the message's dark curtain over it.
    for (const UIMessageController* messages : engine.ActiveScene().FindAll<UIMessageController>()) {
        messages->Curtains()->GetSceneObject().SetActive(false);
        messages->Message()->GetSceneObject().SetActive(false);
    }
    // Hiding the message changes nothing in the frame already drawn, so one more is needed before
    // the picture is taken.
    game->Frame(DT);
    EXPECT_GT(game->World().LastDrawCalls(), 3);
    EXPECT_LT(game->World().LastDrawCalls(), 40);

    const Picture picture(game->Renderer());
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    EXPECT_GT(picture.DistinctColours(), 200u) << "the frame is blank or flat";

    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The projection is given the picture's size, so its results are pixel positions that can be
    // looked up directly.
    const Vec2 screen(static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
    Crowd* crowd = PlayerCrowd(engine);
    ASSERT_NE(crowd, nullptr);
    const Vec3 front = crowd->GetSceneObject().Position();

    // The road's surface, left of the crowd and ahead of it, between the rails.
    const Rgba roadTones[] = {{0x8C / 255.f, 0x97 / 255.f, 0xAE / 255.f, 1},
                              {0x7E / 255.f, 0x89 / 255.f, 0xA1 / 255.f, 1}};
    for (const Vec3 offset : {Vec3(-1.8f, 0.0f, 4.0f), Vec3(1.8f, 0.0f, 7.0f), Vec3(-2.2f, 0.0f, 1.0f)}) {
        const Vec3 at = camera->WorldToScreenPoint(front + offset, screen);
        ASSERT_TRUE(picture.Inside(Vec2(at))) << offset.x << ", " << offset.z;
        const Pixel p = picture.At(Vec2(at));
        EXPECT_TRUE(Near(p, roadTones[0], 40) || Near(p, roadTones[1], 40)) << "road pixel " << Describe(p);
    }
    // Beside the road there is no road colour.
    const Vec3 beside = camera->WorldToScreenPoint(front + Vec3(-9.0f, 0.0f, 12.0f), screen);
    // This point may fall off the picture, in which case there is nothing to check. The tolerance
    // is tighter than on the road, so that only a really road-like colour counts as a failure.
    if (picture.Inside(Vec2(beside))) {
        const Pixel p = picture.At(Vec2(beside));
        EXPECT_FALSE(Near(p, roadTones[0], 25) || Near(p, roadTones[1], 25))
            << "beside the road " << Describe(p);
    }
    // The player's men in their character's colour: each torso's centre is drawn in a strong blue.
    int blue = 0;
    int seen = 0;
    for (const MeshRenderer* part : crowd->GetSceneObject().GetBehavioursInChildren<MeshRenderer>()) {
        if (part->GetSceneObject().Name() != "Torso") {
            continue;
        }
        const Vec3 at = camera->WorldToScreenPoint(part->GetSceneObject().Position(), screen);
        ++seen;
        const Pixel p = picture.At(Vec2(at));
        // Blue must lead by a margin instead of matching a fixed colour, so shading does not
        // matter: (60, 110, 200) passes, since 200 is above both 120 and 130.
        blue += (p.b > p.r + 60 && p.b > p.g + 20) ? 1 : 0;
    }
    // Without this, a crowd with no torsos would pass the next check as zero equal to zero.
    ASSERT_GT(seen, 0);
    EXPECT_EQ(blue, seen);
}

TEST_F(WindowedGameTest, TheMessagePanelIsDrawnWhereTheUiLaysItOutInItsColour) {
    auto game = Open(WindowedOptions());
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 40; ++i) {
        game->Frame(DT);
    }
    Engine& engine = game->GetEngine();
    // Once a UI painter paints the screen.
    if (!game->World().LastFrame().hasScreenUi) {
        GTEST_SKIP() << "the UI painter paints nothing yet";
    }
    const std::vector<UIMessage*> messages = engine.ActiveScene().FindAll<UIMessage>();
    ASSERT_FALSE(messages.empty());
    for (int i = 0; i < 60; ++i) {
        game->Frame(DT);  // the panel has risen into place
    }
    const Picture later(game->Renderer());
    // A point inside the panel, left of its text: the topmost image there (later and deeper ones lie
    // over earlier ones) is what the pixel shows.
    const SceneObject& panel = messages.front()->GetSceneObject();
    const PixelRect area = panel.GetBehaviour<UIRect>()->ScreenRect();
    // For a panel 400 wide and 200 high with its corner at (70, 300), this is (102, 400).
    const Vec2 at(area.left + area.width * 0.08f, area.top + area.height * 0.5f);
    const UIImage* top = nullptr;
    for (const UIImage* image : panel.GetBehavioursInChildren<UIImage>()) {
        const UIRect* rect = image->GetSceneObject().GetBehaviour<UIRect>();
        // A later match replaces an earlier one, so the last image in the walk that covers the
        // point wins. Translucent images are passed over because their own colour is not what the
        // pixel would show.
        top = rect != nullptr && rect->ScreenRect().Contains(at) && image->Color().a > 0.99f ? image : top;
    }
    ASSERT_NE(top, nullptr);
    const Pixel p = later.At(at);
    EXPECT_TRUE(Near(p, top->Color(), 30)) << "message panel " << Describe(p);
}

// What the window delivers is recorded; played headless from the script, the crowd ends exactly where
// the real mouse's drag took it.
TEST_F(WindowedGameTest, ADragWithTheRealMouseMovesTheCrowdAsTheSameDragScriptedHeadless) {
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is not installed (tools/setup.sh installs it)";
    }
    // The process id keeps test runs at the same time from writing to one another's recording.
    const std::filesystem::path record = std::filesystem::temp_directory_path() / ("throngway_drag_record-" + std::to_string(::getpid()) + ".txt");
    // Both runs last exactly this many frames, because positions can only be compared at the same
    // moment of play.
    constexpr int FRAMES = 420;
    Options options = WindowedOptions();
    options.record = record.string();
    // Declared outside the block because the windowed game is destroyed at the block's end, before
    // the replay starts, and only these positions are kept.
    std::vector<Vec3> windowed;
    {
        auto game = Open(options);
        ASSERT_NE(game, nullptr);
        Engine& engine = game->GetEngine();
        int frame = 0;
        const auto run = [&](int count) {
            // `frame` counts over all the calls, so the total can never pass FRAMES: at frame 300,
            // run(420) plays 120 and stops.
            for (int i = 0; i < count && frame < FRAMES; ++i, ++frame) {
                game->Frame(DT);
            }
        };
        const auto xdo = [&](const std::string& actions) {
            const std::string command =
                "xdotool search --sync --name '^Throngway$' " + actions + " > /dev/null 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            // The frames after each action let the game read it before the next one is sent, so
            // the moves are not all taken in a single frame.
            run(3);
        };
        // The tutorial and then the level-start message: each is tapped with the real mouse once it has
        // risen.
        for (int message = 0; message < 2; ++message) {
            // A negative position stands for no button found; it stays that way if none becomes
            // clickable, and the check after the wait catches it.
            Vec2 tap(-1.0f);
            int still = 0;
            for (int wait = 0; wait < 600 && still < 20; ++wait) {
                run(1);
                UIButton* shown = nullptr;  // the message's own button, not the pause button beside it
                for (const UIMessage* message : UIMessage::Shown()) {
                    UIButton* button = message->Button();
                    shown = button != nullptr && button->CanBeClicked() ? button : shown;
                }
                const Vec2 at = shown ? shown->GetSceneObject().GetBehaviour<UIRect>()->ScreenRect().Center()
                                      : Vec2(-1.0f);
                // Twenty frames in a row at the same place are needed, and a single move starts
                // the count again. A tap aimed at a panel still rising could miss its button.
                still = shown != nullptr && at == tap ? still + 1 : 0;  // it stopped rising
                tap = at;
            }
            ASSERT_GE(tap.x, 0.0f) << "no message button to tap";
            run(30);
            xdo("mousemove --window %1 " + std::to_string(int(tap.x)) + " " + std::to_string(int(tap.y)) +
                " click 1");
            // Gives the tapped message time to go, so that the next turn of the loop waits for the
            // following one.
            run(20);
        }
        xdo("mousemove --window %1 200 760 mousedown 1");
        // Nine moves, from 220 to 420 in steps of 25, take the pointer 220 pixels right of where
        // the button went down.
        for (int x = 220; x <= 420; x += 25) {
            xdo("mousemove --window %1 " + std::to_string(x) + " 760");
        }
        xdo("mouseup 1");
        // Plays whatever is left up to FRAMES, and the check below confirms the run reached its
        // full length.
        run(FRAMES);
        ASSERT_EQ(frame, FRAMES);
        windowed = MenPositions(engine);
        ASSERT_FALSE(windowed.empty());
        float meanX = 0.0f;
        for (const Vec3& p : windowed) {
            meanX += p.x / static_cast<float>(windowed.size());
        }
        // Two runs in which nobody moved would also agree, so the drag must first be seen to have
        // worked.
        EXPECT_GT(meanX, 0.5f) << "the drag to the right moved nobody";
    }
    // Two games live in this one test and TearDown comes only at its end, so the first game's
    // handlers are cleared here before the session is made.
    GameEvents::Clear();

    Options headless = WindowedOptions();
    headless.headless = true;
    headless.input = record.string();
    headless.frames = FRAMES;
    GameSession session(headless);
    ASSERT_TRUE(session.Error().empty()) << session.Error();
    session.GetEngine().SetFramesDrawn(true);  // the parts are compared, so the bones are posed as drawn
    session.RunHeadless();
    const std::vector<Vec3> replayed = MenPositions(session.GetEngine());
    // Equal lengths are required first, as the loop uses one index for both lists.
    ASSERT_EQ(replayed.size(), windowed.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        // The comparison is exact, with no tolerance: the same input at the same fixed step must
        // give the same positions to the last bit.
        EXPECT_EQ(replayed[i], windowed[i]) << "part " << i;
    }
}

}  // namespace
}  // namespace tw
