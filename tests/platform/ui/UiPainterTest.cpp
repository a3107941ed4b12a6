/*
 * Checks the UI painter through the triangles it puts into a draw list. The screen tests build
 * canvases from JSON, paint them at 540 × 960 and compare the result with what UISystem reports
 * about taps and order; distinct flat colours tell which element a triangle belongs to. The world
 * text tests paint one label in metres and measure its white letters and dark outline, in one case
 * by rasterising the list and counting pixels. Index order is taken as drawing order throughout,
 * so a later triangle lies on top.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/Scene.h"
#include "platform/text/DefaultFont.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTypes.h"
#include "support/DrawListRaster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace tw {
namespace {

// Every element that can take the pointer has its own colour. The overlay canvas comes first in the
// scene but sorts above the menu; the backdrop canvas comes last but sorts below it.
constexpr const char* SCREEN = R"([
    {"name": "Overlay", "components": [{"type": "Canvas", "_sortOrder": 5}], "children": [
        {"name": "Popup", "position": [200, 0, 0],
         "components": [{"type": "UIRect"}, {"type": "UIImage", "_color": "#010000"}, {"type": "UIButton"}]}]},
    {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UIRect", "_size": [300, 300]},
                                        {"type": "UIImage", "_color": "#020000"}, {"type": "UIButton"}]},
        {"name": "Front", "components": [{"type": "UIRect"}, {"type": "UIImage", "_color": "#030000", "_shape": "circle"},
                                         {"type": "UIButton"}]},
        {"name": "Parent", "position": [0, 300, 0],
         "components": [{"type": "UIRect", "_size": [200, 100]}, {"type": "UIImage", "_color": "#040000"},
                        {"type": "UIButton"}],
         "children": [
            {"name": "Icon", "position": [60, 0, 0],
             "components": [{"type": "UIRect", "_size": [50, 50]}, {"type": "UIImage", "_color": "#050000"}]},
            {"name": "Child", "components": [{"type": "UIRect", "_size": [50, 50]},
                                             {"type": "UIImage", "_color": "#060000", "_shape": "rounded"},
                                             {"type": "UIButton"}]}]},
        {"name": "Covered", "position": [0, -300, 0],
         "components": [{"type": "UIRect"}, {"type": "UIImage", "_color": "#070000"}, {"type": "UIButton"}]},
        {"name": "Dialog", "position": [30, -300, 0],
         "components": [{"type": "UIRect", "_size": [120, 120]}, {"type": "UIImage", "_color": "#080000"}]},
        {"name": "Glass", "position": [-40, -300, 0],
         "components": [{"type": "UIRect"}, {"type": "UIImage", "_color": "#00FF0080", "_blocksPointer": false}]}
    ]},
    {"name": "Backdrop", "components": [{"type": "Canvas", "_sortOrder": -1}], "children": [
        {"name": "Sky", "components": [{"type": "UIRect", "_size": [0, 0], "_stretch": true},
                                       {"type": "UIImage", "_color": "#090000"}]}]}
])";

class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes(TypeRegistry::Global());
        RegisterRenderTypes(TypeRegistry::Global());
        engine.AddSystem(std::make_unique<Display>());
        auto system = std::make_unique<UISystem>();
        // The pointer has to be taken before the move, which leaves the unique_ptr null. The
        // engine owns the system from then on and the fixture only borrows it.
        ui = system.get();
        engine.AddSystem(std::move(system));
        painter = MakeUiPainter(DEFAULT_FONT_FILE);
    }

    // Clones follow the JSON array, not the canvases' sort order, so with SCREEN roots[1] is Menu.
    std::vector<SceneObject*> Build(const char* json) {
        LoadErrors errors;
        std::vector<SceneObject*> prototypes =
            engine.Assets().LoadPrototypes(Json::parse(json), "ui.json", "", errors);
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        std::vector<SceneObject*> clones;
        for (SceneObject* prototype : prototypes) {
            clones.push_back(&Instantiate(*prototype));
        }
        return clones;
    }

    // The colour of the last opaque triangle drawn over the point, or 0.
    std::uint32_t TopColourAt(const UiDrawList& list, const Vec2& p) const {
        // 0 cannot be mistaken for an element, because an opaque colour has 0xFF in its top byte.
        std::uint32_t top = 0;
        // Walks all triangles and lets a later match overwrite an earlier one; stopping at the
        // first match would give the bottom element instead of the top one.
        for (std::size_t t = 0; t + 2 < list.indices.size(); t += 3) {
            const UiVertex& a = list.vertices[list.indices[t]];
            const UiVertex& b = list.vertices[list.indices[t + 1]];
            const UiVertex& c = list.vertices[list.indices[t + 2]];
            // A cross product whose sign tells on which side of the edge the point lies. The point
            // is inside when it is on the same side of all three edges.
            auto side = [&](const UiVertex& from, const UiVertex& to) {
                return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
            };
            const float ab = side(a, b);
            const float bc = side(b, c);
            const float ca = side(c, a);
            // Both signs are accepted, so the winding does not matter. Zero counts as inside, so a
            // point on the diagonal between a quad's two triangles is not lost.
            const bool inside = (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
            // Translucent triangles are passed over, so Glass with its alpha of 0x80 does not hide
            // the colour below it. Reading one corner's colour is enough for a flat-coloured
            // triangle.
            if (inside && (a.rgba >> 24) == 0xFF) {
                top = a.rgba;
            }
        }
        return top;
    }

    Engine engine;
    UISystem* ui = nullptr;
    std::unique_ptr<UiPainter> painter;
};

// Samples the screen on a grid. At each point the topmost opaque colour names the element that was
// painted there, ButtonAt names the button that would be hit, and the two have to agree. A change
// to the paint order that is not matched in the hit test, or the reverse, shows up here.
TEST_F(UiPainterTest, WhatIsDrawnOnTopIsWhatTakesTheTap) {
    const std::vector<SceneObject*> roots = Build(SCREEN);
    UiDrawList list;
    painter->PaintScreen(list, 540, 960);
    // Colour → the button a tap on that element goes to (null: the element hides what is below).
    std::map<std::uint32_t, std::string> owner;
    // The digits are the red byte of a colour in SCREEN: "05" becomes red 5 / 255, packed with the
    // same function, so it can be compared exactly with a vertex colour.
    auto colour = [](const char* hex) {
        return PackColor(Rgba{static_cast<float>(std::stoi(hex, nullptr, 16)) / 255.0f, 0, 0, 1});
    };
    owner[colour("01")] = "Popup";
    owner[colour("02")] = "Back";
    owner[colour("03")] = "Front";
    owner[colour("04")] = "Parent";
    owner[colour("05")] = "Parent";  // an icon on a button passes the tap to it
    owner[colour("06")] = "Child";
    owner[colour("07")] = "Covered";
    // Dialog has no button and no parent with one, so it swallows taps over Covered instead of
    // passing them on as Icon does. Sky gives no button for the same reason.
    owner[colour("08")] = "";
    owner[colour("09")] = "";
    int compared = 0;
    std::set<std::string> seen;
    // Samples lie at 2.5, 7.5 and so on, away from edges at whole pixels: 108 columns by 192 rows,
    // or 20736 points.
    for (float y = 2.5f; y < 960.0f; y += 5.0f) {
        for (float x = 2.5f; x < 540.0f; x += 5.0f) {
            const std::uint32_t top = TopColourAt(list, Vec2(x, y));
            // Has to come before owner[top] below: operator[] would add an empty name for an
            // unknown colour, which would then pass for a blocker. It also catches the 0 of an
            // unpainted point.
            ASSERT_TRUE(owner.contains(top))
                << x << ", " << y << ": every point is painted by a known element";
            const UIButton* hit = ui->ButtonAt(Vec2(x, y));
            const std::string hitName = hit != nullptr ? hit->GetSceneObject().Name() : "";
            // A circle's corners are not painted but its rect takes the tap; skip the points where the
            // painted shape and the rect disagree, at the circle.
            const bool inFrontsCorners = hitName == "Front" && top != colour("03");
            // Only this one mismatch is skipped. Where Front's colour is painted but something
            // else is hit, the comparison still runs and fails.
            if (!inFrontsCorners) {
                ASSERT_EQ(owner[top], hitName) << "at " << x << ", " << y;
                ++compared;
                seen.insert(hitName);
            }
        }
    }
    // Guards against a pass in which most points were skipped or the loops hardly ran.
    EXPECT_GT(compared, 10000);
    // Six buttons plus the empty name that Dialog and Sky share.
    EXPECT_EQ(seen.size(), 7u) << "every button and the blockers decided somewhere";
}

TEST_F(UiPainterTest, AComponentLeavesTheDrawingWhenDisabledAndComesBackInItsPlaceInTheHierarchy) {
    const std::vector<SceneObject*> roots = Build(SCREEN);
    UISystem& system = *ui;
    const std::size_t all = system.Elements().Count();
    SceneObject& back = *roots[1]->FindChild("Back");
    // Image and button are separate entries of the same object, so only the image parts are
    // listed; otherwise Back would appear twice. The elements are read anew at each call, so the
    // lambda shows the state after every change.
    auto order = [&] {
        std::vector<std::string> names;
        for (const UiEntry& entry : system.Elements().BottomToTop()) {
            if (entry.part == UiPart::Image) {
                names.push_back(entry.object->Name());
            }
        }
        return names;
    };
    const std::vector<std::string> before = order();
    // Canvases come first by sort order: Sky at −1, the Menu elements, then Popup at 5. Within a
    // canvas a parent comes before its children and siblings keep their JSON order, hence Parent,
    // Icon, Child, Covered.
    EXPECT_EQ(before, (std::vector<std::string>{"Sky", "Back", "Front", "Parent", "Icon", "Child", "Covered",
                                                "Dialog", "Glass", "Popup"}));
    back.SetActive(false);
    EXPECT_EQ(system.Elements().Count(), all - 2) << "its image and its button left";
    UiDrawList list;
    painter->PaintScreen(list, 540, 960);
    // Back is 300 wide and high around (270, 480), so it spans 120 to 420 across and the point at
    // x = 150 lies inside it.
    EXPECT_NE(TopColourAt(list, Vec2(150, 480)), PackColor(Rgba{2 / 255.0f, 0, 0, 1}));
    back.SetActive(true);
    EXPECT_EQ(order(), before) << "the order is the hierarchy's, not the order of joining";
    // The objects under Menu stay active; disabling the canvas component alone has to take out
    // everything below it.
    roots[1]->GetBehaviour<Canvas>()->SetEnabled(false);
    EXPECT_EQ(order(), (std::vector<std::string>{"Sky", "Popup"})) << "a disabled canvas shows nothing";
}

TEST_F(UiPainterTest, AnAutoFitTextShrinksIntoItsBoxAndAPlainOneKeepsItsSize) {
    const std::vector<SceneObject*> roots =
        Build(R"([{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fit", "position": [0, 200, 0], "components": [{"type": "UIRect", "_size": [200, 60]},
            {"type": "UIText", "_text": "NEXT LEVEL NOW", "_fontSize": 60, "_color": "#FF0000", "_autoFit": true}]},
        {"name": "Plain", "position": [0, -200, 0], "components": [{"type": "UIRect", "_size": [200, 60]},
            {"type": "UIText", "_text": "NEXT LEVEL NOW", "_fontSize": 60, "_color": "#0000FF", "_wrap": false}]}]}])");
    UiDrawList list;
    painter->PaintScreen(list, 540, 960);
    // Finds an element's vertices by its exact packed colour, which is why the two texts have
    // different ones. With no match, low stays at 1e9 and high at −1e9.
    auto bounds = [&](std::uint32_t rgba) {
        Vec2 low(1e9f), high(-1e9f);
        for (const UiVertex& v : list.vertices) {
            if (v.rgba == rgba) {
                low = glm::min(low, Vec2(v.x, v.y));
                high = glm::max(high, Vec2(v.x, v.y));
            }
        }
        return std::pair{low, high};
    };
    const auto [fitLow, fitHigh] = bounds(PackColor(Rgba{1, 0, 0, 1}));
    EXPECT_GE(fitLow.x, 170.0f);  // the box runs from 170 to 370, 250 to 310
    EXPECT_LE(fitHigh.x, 370.0f);
    EXPECT_GE(fitLow.y, 250.0f);
    EXPECT_LE(fitHigh.y, 310.0f);
    // This also fails when no red vertex was found: the four box checks above would pass on the
    // untouched start values, but the width would then be negative.
    EXPECT_GT(fitHigh.x - fitLow.x, 150.0f) << "as large as fits, not smaller";
    const auto [plainLow, plainHigh] = bounds(PackColor(Rgba{0, 0, 1, 1}));
    // The box is only 200 wide, so more than 400 shows that the text was neither wrapped nor
    // shrunk.
    EXPECT_GT(plainHigh.x - plainLow.x, 400.0f) << "one line at its own size, wider than its box";
    EXPECT_NEAR((plainLow.x + plainHigh.x) * 0.5f, 270.0f, 3.0f) << "centred on its box";
}

TEST_F(UiPainterTest, WithoutItsFontThePainterSaysSoOnceAndStillDrawsTheImages) {
    // Has to exist before the painter is made, because the missing font is reported at creation.
    LogCapture log;
    std::unique_ptr<UiPainter> blind = MakeUiPainter("/no/such/font.ttf");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("/no/such/font.ttf"), std::string::npos) << log.Lines()[0].text;
    Build(SCREEN);
    UiDrawList list;
    blind->PaintScreen(list, 540, 960);
    // The screen's centre belongs to Front, so its colour there shows that images are still drawn,
    // and in the right order.
    EXPECT_EQ(TopColourAt(list, Vec2(270, 480)), PackColor(Rgba{3 / 255.0f, 0, 0, 1}));
    // A second paint shows that the error is not repeated with every frame.
    blind->PaintScreen(list, 540, 960);
    EXPECT_EQ(log.Lines().size(), 1u);
}

class WorldTextTest : public UiPainterTest {
protected:
    // Pastes the text into the JSON unescaped, so it must not contain quotes or backslashes. The
    // object gets no position, so the expected extents are around the origin. The reference points
    // to the clone's component, not into the temporary vector, so it stays valid after the return.
    TextLabel3D& Label(const std::string& text, TextAlignment alignment = TextAlignment::Center) {
        const char* align = alignment == TextAlignment::Left    ? "left"
                            : alignment == TextAlignment::Right ? "right"
                                                                : "center";
        const std::string json = R"([{"name": "L", "components": [{"type": "TextLabel3D", "_text": ")" +
                                 text + R"(", "_fontSize": 1, "_alignment": ")" + align + R"("}]}])";
        return *Build(json.c_str()).at(0)->GetBehaviour<TextLabel3D>();
    }

    // The start values are inverted, so an extent that met no vertex has x0 > x1 and the largest
    // possible firstIndex.
    struct Extent {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        std::size_t firstIndex = ~std::size_t{0};
        float firstX = 0.0f;  // the first quad's left x
    };

    // Splits letters from outline by colour, with the alpha masked off: white vertices are the
    // letters, all others the outline. It goes through the indices rather than the vertices
    // because firstIndex has to tell which of the two is drawn first.
    static Extent ExtentOf(const UiDrawList& list, bool outline) {
        Extent e;
        for (std::size_t i = 0; i < list.indices.size(); ++i) {
            const UiVertex& v = list.vertices[list.indices[i]];
            const bool isWhite = (v.rgba & 0xFFFFFF) == 0xFFFFFF;
            if (isWhite == outline) {
                continue;
            }
            if (e.firstIndex == ~std::size_t{0}) {
                e.firstIndex = i;
                e.firstX = v.x;
            }
            e.x0 = std::min(e.x0, v.x);
            e.x1 = std::max(e.x1, v.x);
            e.y0 = std::min(e.y0, v.y);
            e.y1 = std::max(e.y1, v.y);
        }
        return e;
    }
};

TEST_F(WorldTextTest, AGateNumberIsCentredInMetresWithItsDarkOutlineUnderIt) {
    UiDrawList list;
    painter->PaintWorldText(list, Label("+10"));
    const Extent letters = ExtentOf(list, false);
    const Extent ring = ExtentOf(list, true);
    // Fatal, because without any white vertex the measurements below would be made on the start
    // values.
    ASSERT_LT(letters.x0, letters.x1);
    EXPECT_NEAR(letters.x0, -letters.x1, 0.05f) << "centred on the object";
    EXPECT_NEAR(letters.y1 - letters.y0, 0.73f, 0.06f) << "a digit is about three quarters of an em tall";
    // The sum of both ends is twice the middle, so this allows the line's middle to be up to 0.125
    // m off.
    EXPECT_NEAR(letters.y0 + letters.y1, 0.0f, 0.25f) << "the line is centred on the object";
    EXPECT_LT(ring.firstIndex, letters.firstIndex) << "the outline is drawn first";
    EXPECT_LT(ring.x0, letters.x0);
    EXPECT_GT(ring.y1, letters.y1);
    EXPECT_LT(letters.firstX, 0.0f) << "read from the front, '+' is on the left";
}

TEST_F(WorldTextTest, NumbersReadOnAnyBackgroundWhiteInADarkRing) {
    UiDrawList list;
    painter->PaintWorldText(list, Label("+10"));
    // Metres to pixels of a picture, 120 pixels a metre, y down, the object at the picture's centre.
    constexpr int SIZE = 400;
    // Moves the vertices in place, once for all three backgrounds. For example (0.5, 0.25) in
    // metres becomes the pixel (260, 170); y is subtracted because it points down in the picture.
    for (UiVertex& v : list.vertices) {
        v.x = SIZE * 0.5f + v.x * 120.0f;
        v.y = SIZE * 0.5f - v.y * 120.0f;
    }
    for (const std::uint32_t background : {0x27B6FFu, 0xFF3B3Bu, 0xFFFFFFu}) {
        const test::RasterImage picture =
            test::Rasterise(list, painter->Atlas(), SIZE, SIZE / 2 + 100, background);
        // Pictures are written only when the variable names a folder, so a normal run leaves no
        // files. The background appears in the file name as a decimal number: white is 16777215.
        if (const char* folder = std::getenv("THRONGWAY_UI_DUMP"); folder != nullptr && *folder != '\0') {
            test::WritePng(picture,
                           std::string(folder) + "/gate_number_" + std::to_string(background) + ".png");
        }
        // Along the middle row: the white of the letters and, beside each stroke, the dark ring.
        int white = 0;
        int dark = 0;
        const int row = SIZE / 2;
        for (int x = 0; x < SIZE; ++x) {
            const auto c = picture.At(x, row);
            // White pixels are not counted on the white background, where the background itself
            // would pass as letters.
            white += c[0] > 0.95f && c[1] > 0.95f && c[2] > 0.95f && background != 0xFFFFFFu ? 1 : 0;
            // The three channels together have to be below 0.6. The darkest background sums to
            // about 1.46, so only the ring can count as dark.
            dark += c[0] + c[1] + c[2] < 0.6f ? 1 : 0;
        }
        if (background != 0xFFFFFFu) {
            EXPECT_GT(white, 30) << std::hex << background;
        }
        EXPECT_GT(dark, 12) << "the ring, even on white: " << std::hex << background;
    }
}

TEST_F(WorldTextTest, AlignmentPutsTheLinesStartOrEndOnTheObject) {
    for (const auto& [alignment, starts] :
         {std::pair{TextAlignment::Left, true}, std::pair{TextAlignment::Right, false}}) {
        UiDrawList list;
        painter->PaintWorldText(list, Label("250", alignment));
        const Extent letters = ExtentOf(list, false);
        if (starts) {
            EXPECT_NEAR(letters.x0, 0.0f, 0.1f);
        } else {
            EXPECT_NEAR(letters.x1, 0.0f, 0.1f);
        }
    }
}

TEST_F(WorldTextTest, ALabelTurnedToACameraBehindItStillReads) {
    // A camera on the label's +z side, as the boss label and the count bubbles turn to it.
    SceneObject& eye = engine.ActiveScene().CreateObject("Eye");
    // The camera has to be in place before the label is painted, since the direction of the text
    // is settled in that call.
    eye.AddBehaviour<Camera>();
    eye.SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    UiDrawList list;
    painter->PaintWorldText(list, Label("+10"));
    const Extent letters = ExtentOf(list, false);
    // Seen from +z the x axis runs the other way, so the viewer's left is at positive x. The first
    // quad is '+', which therefore has to lie there, while it is at negative x when there is no
    // camera.
    EXPECT_GT(letters.firstX, 0.0f) << "laid the other way round, so '+' is on that viewer's left";
    EXPECT_NEAR(letters.x0, -letters.x1, 0.08f) << "centred by its advance, so its ink is a little off";
}

}  // namespace
}  // namespace tw
