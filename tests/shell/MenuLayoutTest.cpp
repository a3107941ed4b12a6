// The menus' layout on the reference 540 x 960 screen: every button big enough for a thumb and clear of
// the phone's notch and gesture bar.

#include "platform/ui/Canvas.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::ShellWorld;

// In the reference screen's pixels, like the rects measured below.
constexpr float MIN_TOUCH = 48.0f;
// Five per cent of the height: 0.05 x 960 = 48, so a button must lie between y = 48 and y = 912.
constexpr float SAFE_BAND = 0.05f * Display::DEFAULT_HEIGHT;

TEST(MenuLayoutTest, EveryMenuButtonIsBigEnoughAndClearOfTheTopAndBottomBands) {
    struct Case {
        std::string scene;
        std::string root;
    };
    for (const Case& c : std::vector<Case>{{"Main_Menu", "Main Menu UI"}, {"CoreScene_Demo", "Pause UI"}}) {
        SCOPED_TRACE(c.scene);
        ShellWorld world;
        world.Load(c.scene);
        const SceneObject* root = world.engine.ActiveScene().FindRoot(c.root);
        ASSERT_NE(root, nullptr);
        // The true argument takes in buttons under hidden objects. The pause panel is hidden when
        // its scene starts, so its buttons would be missed without it.
        const std::vector<UIButton*> buttons = root->GetBehavioursInChildren<UIButton>(true);
        // With no buttons the loop below would check nothing and the test would pass.
        EXPECT_FALSE(buttons.empty());
        for (const UIButton* button : buttons) {
            const SceneObject& object = button->GetSceneObject();
            SCOPED_TRACE(object.Path());
            const UIRect* rect = object.GetBehaviour<UIRect>();
            ASSERT_NE(rect, nullptr);
            const PixelRect r = rect->ScreenRect();
            EXPECT_GE(r.width, MIN_TOUCH);
            EXPECT_GE(r.height, MIN_TOUCH);
            EXPECT_GE(r.left, 0.0f);
            EXPECT_LE(r.left + r.width, static_cast<float>(Display::DEFAULT_WIDTH));
            // Tops are measured downwards, so this is the notch's side and the next check the
            // gesture bar's.
            EXPECT_GE(r.top, SAFE_BAND);
            EXPECT_LE(r.top + r.height, Display::DEFAULT_HEIGHT - SAFE_BAND);
        }
    }
}

}  // namespace
}  // namespace tw
