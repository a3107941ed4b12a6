/*
 * Checks where UI rects land on the screen and what the UI components read from JSON. The scene
 * tests build through the fixture, which registers the UI types, loads the JSON into prototypes
 * and instantiates a clone of each. The layout test keeps one set of objects, changes the global
 * screen size between passes and asks for the rects again, so a rect has to follow the screen
 * rather than stay as first computed. The field test reads JSON values back through the getters.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class UiComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON names component types by string, so they have to be registered before Build
        // loads anything. This runs for each test on the same global registry, so registering
        // again has to be allowed.
        RegisterUiTypes(TypeRegistry::Global());
        engine.AddSystem(std::make_unique<Display>());
    }

    // Clones keep the order of the top-level JSON array: with LAYOUT, roots[0] is Canvas and
    // roots[1] is Loose.
    std::vector<SceneObject*> Build(const char* json) {
        LoadErrors errors;
        std::vector<SceneObject*> prototypes =
            engine.Assets().LoadPrototypes(Json::parse(json), "ui.json", "", errors);
        // Non-fatal, since the ASSERT macros need a function that returns void; after a load error
        // Build goes on with whatever was loaded.
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        std::vector<SceneObject*> clones;
        for (SceneObject* prototype : prototypes) {
            clones.push_back(&Instantiate(*prototype));
        }
        return clones;
    }

    Engine engine;
};

// A 540 × 960 screen has its centre at (270, 480); local y points up, screen y down.
constexpr const char* LAYOUT = R"([
    {"name": "Canvas", "position": [999, 999, 0], "components": [{"type": "Canvas"}, {"type": "UIRect"}],
     "children": [
        {"name": "Curtain", "components": [{"type": "UIRect", "_size": [0, 0], "_stretch": true}]},
        {"name": "Panel", "position": [0, 100, 0], "components": [{"type": "UIRect", "_size": [400, 300]}],
         "children": [
            {"name": "Button", "position": [-150, -125, 0],
             "components": [{"type": "UIRect", "_size": [100, 50]}]},
            {"name": "Group", "position": [10, 10, 0], "children": [
                {"name": "Label", "position": [0, -20, 0],
                 "components": [{"type": "UIRect", "_size": [20, 20]}]}]},
            {"name": "Fill", "components": [{"type": "UIRect", "_size": [-20, -40], "_stretch": true}],
             "children": [
                {"name": "Inner", "position": [5, 0, 0],
                 "components": [{"type": "UIRect", "_size": [0, 0], "_stretch": true}]}]}
         ]},
        {"name": "Corner", "position": [-60, -40, 0],
         "components": [{"type": "UIRect", "_size": [100, 50], "_anchor": [1, 1]}]}
     ]},
    {"name": "Loose", "position": [10, 0, 0], "components": [{"type": "UIRect", "_size": [100, 100]}]}
])";

// Rects are left, top, width, height, with y down. Panel's centre is 100 above the screen's, at
// (270, 380), so 400 × 300 gives left 270 − 200 = 70 and top 380 − 150 = 230. On the wide screen
// the centre is (960, 540 − 112.5) and the size 450 × 337.5, which gives 735 and 258.75.
struct RectCase {
    const char* path;
    PixelRect onPhone;   // 540 × 960, the reference: one layout pixel is one pixel
    PixelRect onTablet;  // 1080 × 1920: everything twice as large
    PixelRect onWide;    // 1920 × 1080: scaled by the height, 1.125, and centred
};

TEST_F(UiComponentsTest, RectsAreLaidOutFromTheirAnchorsInLayoutPixelsWithYUpScaledToTheScreen) {
    const std::vector<SceneObject*> roots = Build(LAYOUT);
    // A stretched rect is its parent's size plus its own _size: Fill is 400 − 20 by 300 − 40, so
    // 380 × 260. Label hangs under Group, which has no UIRect: (10, 10) + (0, −20) puts its centre
    // at (280, 390). Corner counts from the top-right corner (540, 0), so its centre is (480, 40)
    // and its left top (430, 15).
    const RectCase cases[] = {
        // a rect on the canvas is the screen, wherever it stands
        {"", {0, 0, 540, 960}, {0, 0, 1080, 1920}, {0, 0, 1920, 1080}},
        {"Curtain", {0, 0, 540, 960}, {0, 0, 1080, 1920}, {0, 0, 1920, 1080}},
        {"Panel", {70, 230, 400, 300}, {140, 460, 800, 600}, {735, 258.75f, 450, 337.5f}},
        {"Panel/Button", {70, 480, 100, 50}, {140, 960, 200, 100}, {735, 540, 112.5f, 56.25f}},
        // plain objects' offsets add up
        {"Panel/Group/Label", {270, 380, 20, 20}, {540, 760, 40, 40}, {960, 427.5f, 22.5f, 22.5f}},
        {"Panel/Fill", {80, 250, 380, 260}, {160, 500, 760, 520}, {746.25f, 281.25f, 427.5f, 292.5f}},
        {"Panel/Fill/Inner", {85, 250, 380, 260}, {170, 500, 760, 520}, {751.875f, 281.25f, 427.5f, 292.5f}},
        // anchored to the top-right corner, it stays there on every screen
        {"Corner", {430, 15, 100, 50}, {860, 30, 200, 100}, {1796.25f, 16.875f, 112.5f, 56.25f}},
    };
    // An empty path means the canvas itself. The rect is asked for at each call, so the same
    // lambda serves after every SetSize.
    auto rectOf = [&](const char* path) {
        SceneObject* object = *path == '\0' ? roots[0] : roots[0]->FindChild(path);
        return object->GetBehaviour<UIRect>()->ScreenRect();
    };
    for (const RectCase& test : cases) {
        EXPECT_EQ(rectOf(test.path), test.onPhone) << test.path;
    }
    EXPECT_EQ(roots[1]->GetBehaviour<UIRect>()->ScreenRect(), (PixelRect{230, 430, 100, 100}))
        << "an element outside any canvas is laid out on the screen";

    Screen::SetSize(1080, 1920);
    for (const RectCase& test : cases) {
        EXPECT_EQ(rectOf(test.path), test.onTablet) << test.path;
    }
    Screen::SetSize(1920, 1080);
    for (const RectCase& test : cases) {
        EXPECT_EQ(rectOf(test.path), test.onWide) << test.path;
    }

    // The message panel rises by moving its local position.
    Screen::SetSize(1080, 1920);
    roots[0]->FindChild("Panel")->SetLocalPosition(Vec3(0.0f, -2.5f * 1920.0f, 0.0f));
    // The scale is 2 here and the panel is 4800 layout pixels below the centre: 960 + 9600 =
    // 10560, less half of its 600 pixel height, gives a top of 10260.
    EXPECT_EQ(rectOf("Panel").top, 960.0f + 2.0f * 4800.0f - 300.0f);
}

// With half-open edges, two rects side by side never both contain a point on their common edge.
// Here the right edge is 10 + 30 = 40 and the bottom 20 + 40 = 60, and points on either are
// outside.
TEST_F(UiComponentsTest, RectContainsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    const PixelRect rect{10, 20, 30, 40};
    const std::pair<Vec2, bool> cases[] = {
        {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false},
    };
    for (const auto& [point, inside] : cases) {
        EXPECT_EQ(rect.Contains(point), inside) << point.x << ", " << point.y;
    }
}

TEST_F(UiComponentsTest, EveryUiComponentReadsItsFieldsAndTextShowsWithoutColourTags) {
    // In the raw string \n stays two characters, which the JSON parser turns into the line break
    // that PlainText is expected to keep.
    const std::vector<SceneObject*> roots = Build(R"([{"name": "Hud", "components": [
        {"type": "Canvas", "_sortOrder": 3, "_referenceResolution": [1080, 1920]},
        {"type": "UIRect", "_anchor": [1, 0]},
        {"type": "UIImage", "_color": [0, 0, 0, 0.9], "_shape": "circle", "_blocksPointer": false,
         "_cornerRadius": 12},
        {"type": "UIText", "_text": "<#F400FF>OOPS!</color>\nTry again!", "_fontSize": 48,
         "_alignment": "right", "_wrap": false, "_autoFit": true, "_maxLines": 2, "_outline": 3,
         "_shadow": [2, -4], "_effectColor": "#10203040"},
        {"type": "UIButton", "_interactable": false}]}])");
    const SceneObject& hud = *roots.at(0);
    EXPECT_EQ(hud.GetBehaviour<Canvas>()->SortOrder(), 3);
    EXPECT_EQ(hud.GetBehaviour<Canvas>()->ReferenceResolution(), Vec2(1080, 1920));
    // No size is set in this test, so it relies on the screen being 540 × 960 when it begins: 540
    // / 1080 and 960 / 1920 are both 0.5.
    EXPECT_FLOAT_EQ(hud.GetBehaviour<Canvas>()->Scale(), 0.5f) << "a 540 x 960 screen for a 1080 x 1920 layout";
    EXPECT_EQ(hud.GetBehaviour<UIRect>()->Anchor(), Vec2(1, 0));

    const auto* image = hud.GetBehaviour<UIImage>();
    EXPECT_EQ(image->Color(), (Rgba{0, 0, 0, 0.9f}));
    EXPECT_EQ(image->Shape(), ImageShape::Circle);
    EXPECT_FALSE(image->BlocksPointer());
    EXPECT_EQ(image->CornerRadius(), 12.0f);

    auto* text = hud.GetBehaviour<UIText>();
    EXPECT_EQ(text->FontSize(), 48.0f);
    EXPECT_EQ(text->Alignment(), TextAlignment::Right);
    EXPECT_FALSE(text->Wrap());
    EXPECT_TRUE(text->AutoFit());
    EXPECT_EQ(text->MaxLines(), 2);
    EXPECT_EQ(text->Outline(), 3.0f);
    EXPECT_EQ(text->Shadow(), Vec2(2, -4));
    EXPECT_EQ(text->EffectColor(), (Rgba{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f}));
    EXPECT_EQ(text->PlainText(), "OOPS!\nTry again!");
    // The tags have to be stripped from the text set last, not just from the loaded one, and from
    // several pairs in one line.
    text->SetText("Swipe <#FFF700>LEFT</color> and <#FFF700>RIGHT</color> to move");
    EXPECT_EQ(text->PlainText(), "Swipe LEFT and RIGHT to move");

    EXPECT_FALSE(hud.GetBehaviour<UIButton>()->Interactable());
}

}  // namespace
}  // namespace tw
