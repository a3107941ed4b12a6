/*
 * Runs a headless GameSession, paints its UI into a UiDrawList and measures the result by colour:
 * an element is found by bounding the drawn vertices that carry its packed colour. Those bounds
 * are in framebuffer pixels, while ScreenRect and taps are in the pointer's pixels, so the tests
 * convert with the ratio of the two widths. The usual order is to run frames until the message
 * rests, change what must be told apart, and then paint, because the list holds only the last
 * painting. Every test runs on three screens, one of which has three framebuffer pixels to each
 * pointer pixel.
 */
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PersistentStore.h"
#include "platform/text/DefaultFont.h"
#include "platform/ui/AtlasUiPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiMesh.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"
#include "support/DrawListRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

namespace tw {
namespace {

// Starts inside out, with the minima at the largest float and the maxima at the lowest, so the
// first vertex sets all four sides. If no vertex matches, it stays that way and Empty tells so. A
// box of zero width is not empty.
struct Box {
    float x0 = std::numeric_limits<float>::max();
    float y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = std::numeric_limits<float>::lowest();
    std::size_t firstIndex = std::numeric_limits<std::size_t>::max();
    bool Empty() const { return x1 < x0; }
};

// The bounds of every triangle drawn in that colour, and where in the list the first one is.
Box BoundsOf(const UiDrawList& list, std::uint32_t rgba) {
    Box box;
    // Walks the indices, not the vertices, so a vertex that no triangle uses does not count, and
    // the position found is the place in drawing order. All elements of one packed colour end up
    // in one box, so a test must first recolour or hide whatever shares the colour it measures.
    for (std::size_t i = 0; i < list.indices.size(); ++i) {
        const UiVertex& v = list.vertices[list.indices[i]];
        if (v.rgba != rgba) {
            continue;
        }
        box.firstIndex = std::min(box.firstIndex, i);
        box.x0 = std::min(box.x0, v.x);
        box.y0 = std::min(box.y0, v.y);
        box.x1 = std::max(box.x1, v.x);
        box.y1 = std::max(box.y1, v.y);
    }
    return box;
}

void ExpectBoxIs(const Box& box, const PixelRect& rect, float scale, const char* what) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
    ASSERT_FALSE(box.Empty()) << what << " is not drawn";
    // The rect is in pointer pixels and the box in framebuffer pixels: a left of 10 and a width of
    // 100 at scale 3 must be drawn from 30 to 330.
    EXPECT_NEAR(box.x0, rect.left * scale, 0.01f) << what;
    EXPECT_NEAR(box.y0, rect.top * scale, 0.01f) << what;
    EXPECT_NEAR(box.x1, (rect.left + rect.width) * scale, 0.01f) << what;
    EXPECT_NEAR(box.y1, (rect.top + rect.height) * scale, 0.01f) << what;
}

// Both axes must have the same ratio, since the tests take the scale from the widths alone: 1080 /
// 360 and 2400 / 800 are both 3.
struct ScreenCase {
    const char* name;
    int screenWidth;  // the pointer's pixels
    int screenHeight;
    int framebufferWidth;  // the drawn pixels: twice as many on a high-density display
    int framebufferHeight;
};

class GameplayUiPaintTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        Options options;
        options.headless = true;
        options.scene = "CoreScene_Demo";
        options.prefs = ":memory:";
        options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
        session = std::make_unique<GameSession>(options);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a session
        // that failed to start.
        ASSERT_EQ(session->Error(), "");
        Engine& engine = session->GetEngine();
        // Marks the tutorial as seen before the first frame, so the first message is the level
        // start. The test that wants the tutorial sets this back to 0 before it runs a frame.
        engine.Store().SetInt("TutorialIsShown", 1);
        // The screen size is static state, so each case sets its own before any frame runs.
        Screen::SetSize(GetParam().screenWidth, GetParam().screenHeight);
        painter = MakeUiPainter(DEFAULT_FONT_FILE);
    }

    Engine& GetEngine() { return session->GetEngine(); }
    // Both pointers are used unchecked: the scene must hold a UIMessageController.
    UIMessageController& Messages() { return *GetEngine().ActiveScene().FindFirst<UIMessageController>(); }

    // Frames until the message has risen to its place.
    void RunUntilTheMessageRests() {
        // Sixty frames of 1/60 s make one second. The loop does not look at the position, so a
        // message that took longer to rise would be measured on its way.
        for (int frame = 0; frame < 60; ++frame) {
            GetEngine().RunFrame(1.0f / 60.0f);
        }
        ASSERT_TRUE(Messages().IsMessageActive());
    }

    void Paint() {
        // Without this the triangles of the last painting would stay in the list and widen the
        // bounds.
        list.Clear();
        painter->PaintScreen(list, GetParam().framebufferWidth, GetParam().framebufferHeight);
    }

    // Writes what was painted into THRONGWAY_UI_DUMP, when that names a folder, for a look by eye.
    void Dump(const std::string& what) {
        const char* folder = std::getenv("THRONGWAY_UI_DUMP");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        const test::RasterImage image = test::Rasterise(list, painter->Atlas(), GetParam().framebufferWidth,
                                                        GetParam().framebufferHeight, 0x8ED6FF);
        // The screen's name is part of the file name, as in level_start_phone.png, so the three
        // cases do not overwrite each other's pictures.
        const std::string path = std::string(folder) + "/" + what + "_" + GetParam().name + ".png";
        EXPECT_TRUE(test::WritePng(image, path)) << path;
    }

    // Made in SetUp and declared before the painter, so the session is destroyed after it.
    std::unique_ptr<GameSession> session;
    std::unique_ptr<UiPainter> painter;
    UiDrawList list;
};

TEST_P(GameplayUiPaintTest, TheMessagePanelIsDrawnWhereItsRectsAreAndItsButtonIsWhereTheTapGoes) {
    RunUntilTheMessageRests();
    Paint();
    Dump("level_start");
    // The message's own white, told apart from the other white words on the screen.
    const Rgba messageWhite{1.0f, 1.0f, 254.0f / 255.0f, 1.0f};
    // A blue of 254 instead of 255 cannot be seen but packs to another value, which is all
    // BoundsOf needs. The list painted above still has the old colour, so the screen is painted
    // again.
    Messages().Message()->MessageText()->SetColor(messageWhite);
    Paint();
    const float scale =
        static_cast<float>(GetParam().framebufferWidth) / static_cast<float>(GetParam().screenWidth);
    UIMessage& message = *Messages().Message();
    const SceneObject& panel = message.GetSceneObject();
    const UIImage& card = *panel.GetBehaviour<UIImage>();
    UIButton& button = *panel.FindChild("MessageButton")->GetBehaviour<UIButton>();
    const UIImage& face = *button.GetSceneObject().GetBehaviour<UIImage>();
    const UIImage& curtain = *Messages().Curtains();

    // These three lookups need the curtain, the card and the button to have colours that nothing
    // else on the screen shares.
    const Box curtainBox = BoundsOf(list, PackColor(curtain.Color()));
    const Box cardBox = BoundsOf(list, PackColor(card.Color()));
    const Box buttonBox = BoundsOf(list, PackColor(face.Color()));
    ExpectBoxIs(curtainBox, curtain.GetSceneObject().GetBehaviour<UIRect>()->ScreenRect(), scale,
                "the curtain");
    ExpectBoxIs(cardBox, panel.GetBehaviour<UIRect>()->ScreenRect(), scale, "the card");
    const PixelRect hitRect = button.GetSceneObject().GetBehaviour<UIRect>()->ScreenRect();
    ExpectBoxIs(buttonBox, hitRect, scale, "the button");
    // Later triangles are painted over earlier ones, so a smaller first index means lying
    // underneath.
    EXPECT_LT(curtainBox.firstIndex, cardBox.firstIndex) << "the card lies on the curtain";
    EXPECT_LT(cardBox.firstIndex, buttonBox.firstIndex) << "the button lies on the card";

    // The tap: inside the drawn button it clicks it, just outside it does not.
    UISystem& ui = *GetEngine().FindSystem<UISystem>();
    EXPECT_EQ(ui.ButtonAt(hitRect.Center()), &button);
    // Drawn edges are divided by the scale to get back to pointer pixels. One pixel inside the
    // left edge must hit; one pixel outside the left or bottom edge must hit nothing.
    EXPECT_EQ(ui.ButtonAt(Vec2(buttonBox.x0 / scale + 1.0f, hitRect.Center().y)), &button);
    EXPECT_EQ(ui.ButtonAt(Vec2(buttonBox.x0 / scale - 1.0f, hitRect.Center().y)), nullptr);
    EXPECT_EQ(ui.ButtonAt(Vec2(hitRect.Center().x, buttonBox.y1 / scale + 1.0f)), nullptr);

    // The words in the colour tag are drawn yellow, inside the message's rect, and so is the rest, white.
    const UIText& text = *message.MessageText();
    const PixelRect textRect = text.GetSceneObject().GetBehaviour<UIRect>()->ScreenRect();
    const Box yellow = BoundsOf(list, PackColor(Rgba{1.0f, 0xF7 / 255.0f, 0.0f, 1.0f}));
    const Box white = BoundsOf(list, PackColor(text.Color()));
    ASSERT_FALSE(yellow.Empty()) << "LEVEL 1 is drawn in its tag's colour";
    ASSERT_FALSE(white.Empty());
    for (const Box& words : {yellow, white}) {
        // The glyph quads may stick out of the text's rect by up to four framebuffer pixels.
        EXPECT_GE(words.x0, textRect.left * scale - 4.0f);
        EXPECT_LE(words.x1, (textRect.left + textRect.width) * scale + 4.0f);
        EXPECT_GE(words.y0, textRect.top * scale - 4.0f);
        EXPECT_LE(words.y1, (textRect.top + textRect.height) * scale + 4.0f);
    }
    // y grows downwards, so the line with the smaller bottom stands higher.
    EXPECT_LT(yellow.y1, white.y1) << "LEVEL 1 is the first line";
}

TEST_P(GameplayUiPaintTest, TheGemCounterKeepsToTheTopRightCornerClearOfTheNotchWithATurnedGem) {
    RunUntilTheMessageRests();
    Messages().Message()->Button()->Click();  // START: the message and the curtain go
    // One frame for the click to take effect before the screen is painted.
    GetEngine().RunFrame(1.0f / 60.0f);
    // The pause button's label shares the counter's white: the counter is measured on its own.
    GetEngine().ActiveScene().FindRoot("Pause UI")->SetActive(false);
    Paint();
    Dump("running");
    const float scale =
        static_cast<float>(GetParam().framebufferWidth) / static_cast<float>(GetParam().screenWidth);
    const SceneObject& counter =
        *GetEngine().ActiveScene().FindRoot("Gem Counter Canvas")->FindChild("Gem Counter");
    const PixelRect rect = counter.GetBehaviour<UIRect>()->ScreenRect();
    const float width = static_cast<float>(GetParam().screenWidth);
    const float height = static_cast<float>(GetParam().screenHeight);
    // The margin is at most 6 % of the shorter side: on the 540 x 960 phone the right edge must
    // lie beyond 507.6.
    EXPECT_GT(rect.left + rect.width, width - 0.06f * std::min(width, height)) << "it hugs the right edge";
    EXPECT_LE(rect.left + rect.width, width);
    const float layoutScale = Canvas::ScaleFor(Vec2(540.0f, 960.0f), Vec2(width, height));
    // The top 5 % of a layout 960 high is 48 units, scaled to the screen in pointer pixels.
    EXPECT_GE(rect.top, 0.05f * 960.0f * layoutScale) << "clear of the notch: below the layout's top 5 %";
    ExpectBoxIs(BoundsOf(list, PackColor(counter.GetBehaviour<UIImage>()->Color())), rect, scale,
                "the counter");

    // The gem is a square turned by 45 degrees: a diamond whose corners stand on its rect's middle lines.
    const SceneObject& gem = *counter.FindChild("Gem");
    const PixelRect gemRect = gem.GetBehaviour<UIRect>()->ScreenRect();
    const Box diamond = BoundsOf(list, PackColor(gem.GetBehaviour<UIImage>()->Color()));
    ASSERT_FALSE(diamond.Empty());
    // A square of side w turned by 45 degrees is as wide as its diagonal, w times the root of 2: a
    // gem of 20 pixels spans about 28.3.
    EXPECT_NEAR(diamond.x1 - diamond.x0, gemRect.width * scale * std::sqrt(2.0f), 0.05f * scale);
    // Turning about the centre leaves the middle where it was, so a gem turned about a corner
    // would fail here.
    EXPECT_NEAR((diamond.x0 + diamond.x1) * 0.5f, gemRect.Center().x * scale, 0.05f * scale);

    // The total is drawn inside the counter, over its outline.
    const UIText& amount = *counter.FindChild("Amount")->GetBehaviour<UIText>();
    const Box digits = BoundsOf(list, PackColor(amount.Color()));
    // The outline fades with its text: its alpha is multiplied by the text's. An outline alpha of
    // 0.5 under a text alpha of 0.8 is looked up as 0.4.
    const Box ring =
        BoundsOf(list, PackColor(Rgba{amount.EffectColor().r, amount.EffectColor().g, amount.EffectColor().b,
                                      amount.EffectColor().a * amount.Color().a}));
    ASSERT_FALSE(digits.Empty());
    ASSERT_FALSE(ring.Empty()) << "the number has its outline";
    EXPECT_LT(ring.firstIndex, digits.firstIndex) << "the outline lies under the letters";
    EXPECT_GE(digits.x0, rect.left * scale);
    EXPECT_LE(digits.x1, (rect.left + rect.width) * scale);
}

// The rows of ink of the glyphs drawn in these colours: glyph quads whose vertical middles are
// within half a line of each other share a row.
std::vector<float> InkRows(const UiDrawList& list, const std::vector<std::uint32_t>& colors, float lineHeight,
                           const Box& within) {
    std::vector<float> rows;
    // Takes the list six indices at a time, two triangles to a quad. The first and third index are
    // read as opposite corners, and min and max make it unimportant which corner comes first. The
    // bound i + 5 also covers an empty list and an incomplete tail.
    for (std::size_t i = 0; i + 5 < list.indices.size(); i += 6) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        if (std::find(colors.begin(), colors.end(), a.rgba) == colors.end()) {
            continue;
        }
        const float bottom = std::max(a.y, c.y);
        // A quad must lie wholly inside the region; this keeps out words of the same colour
        // elsewhere on the screen.
        if (std::min(a.x, c.x) < within.x0 || std::max(a.x, c.x) > within.x1 ||
            std::min(a.y, c.y) < within.y0 || bottom > within.y1) {
            continue;
        }
        // Quads are compared by their bottoms, and the first one found stands for its row. With a
        // line height of 20, bottoms at 100 and 106 share a row, while 100 and 110 make two.
        if (std::none_of(rows.begin(), rows.end(),
                         [&](float row) { return std::abs(row - bottom) < lineHeight * 0.5f; })) {
            rows.push_back(bottom);
        }
    }
    return rows;
}

TEST_P(GameplayUiPaintTest, EveryMessageReadsInTwoLinesAtMostOnItsCard) {
    GetEngine().Store().SetInt("TutorialIsShown", 0);
    const float scale =
        static_cast<float>(GetParam().framebufferWidth) / static_cast<float>(GetParam().screenWidth);
    const float layoutScale = Canvas::ScaleFor(
        Vec2(540.0f, 960.0f),
        Vec2(static_cast<float>(GetParam().screenWidth), static_cast<float>(GetParam().screenHeight)));
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    // White and the two tag colours; a message with words in a further colour needs that colour
    // here, or those words are not counted.
    const std::vector<std::uint32_t> colors = {PackColor(white),
                                               PackColor(Rgba{1.0f, 0xF7 / 255.0f, 0.0f, 1.0f}),
                                               PackColor(Rgba{0xF4 / 255.0f, 0.0f, 1.0f, 1.0f})};
    struct Step {
        const char* name;
        std::function<void()> show;
    };
    // The steps run in one session and build on each other: each starts from the message the step
    // before left on the screen, so their order matters. The tutorial needs no action, as it comes
    // up by itself.
    const Step steps[] = {
        {"tutorial", [] {}},
        {"level_start_after_tutorial", [&] { Messages().Message()->Button()->Click(); }},
        {"reward",
         [&] {
             // Dismisses the level start message first, so the message measured next is the one
             // the level's end brings up.
             Messages().Message()->Button()->Click();
             GameEvents::LevelEnd(25);
         }},
        {"replay",
         [&] {
             Messages().Message()->Button()->Click();  // the next level's start message comes up
             Messages().Message()->Button()->Click();
             GameEvents::GameLoose();
         }},
    };
    for (const Step& step : steps) {
        step.show();
        RunUntilTheMessageRests();
        UIText& text = *Messages().Message()->MessageText();
        // Checks that the clicks really led to the message of a lost game and not to another start
        // message.
        if (std::string(step.name) == "replay") {
            ASSERT_NE(text.Text().find("OOPS!"), std::string::npos) << text.Text();
        }
        Paint();
        Dump(step.name);
        const PixelRect box = text.GetSceneObject().GetBehaviour<UIRect>()->ScreenRect();
        // Over the card and above its button.
        const PixelRect card = Messages().Message()->GetSceneObject().GetBehaviour<UIRect>()->ScreenRect();
        const PixelRect button =
            Messages().Message()->Button()->GetSceneObject().GetBehaviour<UIRect>()->ScreenRect();
        // From the card's top down to the button's top, in framebuffer pixels, so the button's own
        // label is not counted as a row.
        Box above;
        above.x0 = card.left * scale;
        above.x1 = (card.left + card.width) * scale;
        above.y0 = card.top * scale;
        above.y1 = button.top * scale;
        const PixelRect framed{box.left * scale, box.top * scale, box.width * scale, box.height * scale};
        // ScreenTextSize is called on the concrete painter, so the test stops if MakeUiPainter
        // returned another kind.
        auto* atlasPainter = dynamic_cast<AtlasUiPainter*>(painter.get());
        ASSERT_NE(atlasPainter, nullptr);
        if (std::string(step.name) == "tutorial") {
            // The first words a player reads are not shrunk to fit: they wrap into the card's two lines.
            EXPECT_EQ(atlasPainter->ScreenTextSize(text, framed, layoutScale * scale),
                      std::lround(text.FontSize() * layoutScale * scale));
        }
        // The line height is 20 layout units, so quads whose bottoms are less than 10 units apart
        // count as one row.
        const std::vector<float> rows = InkRows(list, colors, 20.0f * layoutScale * scale, above);
        EXPECT_GE(rows.size(), 1u) << step.name;
        EXPECT_LE(rows.size(), 2u) << step.name << ": " << text.Text();
        for (const float row : rows) {
            EXPECT_LE(row, (box.top + box.height) * scale + 2.0f) << step.name;
            EXPECT_GE(row, box.top * scale) << step.name;
        }
    }
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, GameplayUiPaintTest,
                         ::testing::Values(ScreenCase{"phone", 540, 960, 540, 960},
                                           ScreenCase{"tall_hidpi", 360, 800, 1080, 2400},
                                           ScreenCase{"desktop", 1280, 800, 1280, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
