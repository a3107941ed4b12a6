/*
 * Draws the debug overlay of loaded test levels into a DebugDraw and checks the lines and texts
 * collected there, so no window is needed. Lines are told apart by colour and texts by their
 * wording. TrapsWorld sets up the level with traps and gates, another test loads a level with
 * enemy crowds, and the last one checks how long problem messages are split to a width.
 */
#include "app/designer/DebugOverlay.h"

#include "crowd/Crowd.h"
#include "level/DeathObstacle.h"
#include "level/Level.h"
#include "platform/debug/DebugDraw.h"
#include "platform/debug/StrokeFont.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

/// The traps level of the test data, loaded and announced as the level loader does.
struct TrapsWorld {
    // The steps keep the loader's order: the level is active and initialized before LevelLoad
    // announces it. The body runs after all members are built, so the overlay already exists by
    // then.
    TrapsWorld() {
        level = Instantiate(world.Template<Level>("levels/traps.json"), nullptr);
        level->GetSceneObject().SetActive(true);
        level->Initialize(1, *data);
        GameEvents::LevelLoad(*level);
        obstacle = level->GetSceneObject().GetBehaviourInChildren<DeathObstacle>();
    }

    // Each call fills a new DebugDraw, so a test can change the obstacle and draw again without
    // finding lines of the earlier state.
    DebugDraw Drawn() const {
        DebugDraw draw;
        overlay.DrawLevel(*level, draw);
        return draw;
    }

    // Members are built in this order, and data needs world to load from; at the end they go in
    // reverse, so world outlives data and overlay.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    DebugOverlay overlay;  // made before the level is announced, as in a windowed run
    Level* level = nullptr;
    DeathObstacle* obstacle = nullptr;
};

// Returns copies, so it may be given a temporary draw. Colours are compared in packed form, as the
// lines store them.
std::vector<DebugLine> LinesOf(const DebugDraw& draw, const Rgba& color) {
    std::vector<DebugLine> found;
    std::copy_if(draw.Lines().begin(), draw.Lines().end(), std::back_inserter(found),
                 [&](const DebugLine& line) { return line.rgba == DebugDraw::Pack(color); });
    return found;
}

/// Whether `lines` are the twelve edges of the box of `half` around `center`.
void ExpectBox(const std::vector<DebugLine>& lines, const Vec3& center, const Vec3& half) {
    ASSERT_EQ(lines.size(), 12u);
    for (const DebugLine& line : lines) {
        for (const Vec3& end : {line.from, line.to}) {
            for (int axis = 0; axis < 3; ++axis) {
                // Each end of an edge must be a corner, off the centre by the half size on all
                // three axes, to either side: with centre 15 and half 0.5 that is 14.5 or 15.5.
                EXPECT_NEAR(std::abs(end[axis] - center[axis]), half[axis], 1e-5f) << "axis " << axis;
            }
        }
    }
}

std::string Men(int count) {
    return std::to_string(count) + (count == 1 ? " man" : " men");
}

// The result points into the draw's own list, so the draw must outlive it; null means no text
// matches in full.
const DebugText* TextOf(const DebugDraw& draw, const std::string& text) {
    for (const DebugText& t : draw.Texts()) {
        if (t.text == text) {
            return &t;
        }
    }
    return nullptr;
}

TEST(DebugOverlayTest, AKillZoneIsARedBoxOnItsDeathPointThatTurnsGreenWhileItsKillProcessIsOff) {
    TrapsWorld run;
    ASSERT_NE(run.obstacle, nullptr);
    // ZoneSize is the full extent while ExpectBox takes half of it. It is read once, as moving the
    // point or switching the process must not resize the box.
    const Vec3 half = run.obstacle->ZoneSize() * 0.5f;
    ExpectBox(LinesOf(run.Drawn(), DebugOverlay::KILLING), run.obstacle->DeathPoint()->Position(), half);
    EXPECT_TRUE(LinesOf(run.Drawn(), DebugOverlay::NOT_KILLING).empty());

    // The box follows the death point as the trap's clip moves it.
    run.obstacle->DeathPoint()->SetPosition(Vec3(1.0f, 0.7f, 15.0f));
    ExpectBox(LinesOf(run.Drawn(), DebugOverlay::KILLING), Vec3(1.0f, 0.7f, 15.0f), half);

    run.obstacle->EndKillProcess();
    ExpectBox(LinesOf(run.Drawn(), DebugOverlay::NOT_KILLING), Vec3(1.0f, 0.7f, 15.0f), half);
    EXPECT_TRUE(LinesOf(run.Drawn(), DebugOverlay::KILLING).empty());
    // Switching the process back on must bring the red box back, so the colour follows the present
    // state and not the first change.
    run.obstacle->StartKillProcess();
    EXPECT_EQ(LinesOf(run.Drawn(), DebugOverlay::KILLING).size(), 12u);
}

TEST(DebugOverlayTest, GatesShowTheLeafEachSideGivesAtItsPanelAndTheFinishAndStartAreMarked) {
    TrapsWorld run;
    const DebugDraw draw = run.Drawn();
    const struct {
        std::string text;
        float x;
        float z;
    } cases[] = {{"+9", -1.4f, 6.0f}, {"+1", 1.4f, 6.0f}, {"-30", -1.4f, 22.0f}, {"+2", 1.4f, 22.0f}};
    // The four labels differ, so finding one by its text also settles which side of which gate it
    // belongs to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DebugText* text = TextOf(draw, c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->inWorld);
        EXPECT_NEAR(text->anchor.x, c.x, 1e-4f);
        EXPECT_NEAR(text->anchor.z, c.z, 1e-4f);
    }
    const DebugText* finish = TextOf(draw, "finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_NEAR(finish->anchor.z, 34.0f, 1e-4f);
    const int startCount = run.level->PlayerCrowd()->MenStartCount();
    EXPECT_NE(TextOf(draw, "start: " + Men(startCount)), nullptr);
}

TEST(DebugOverlayTest, EveryCrowdShowsOneSlotForEachManOfItsStartCount) {
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    DebugOverlay overlay;
    Level* level = Instantiate(world.Template<Level>("levels/fight.json"), nullptr);
    level->GetSceneObject().SetActive(true);
    level->Initialize(1, *data);
    GameEvents::LevelLoad(*level);
    const std::vector<Crowd*> enemies = level->EnemyCrowds();
    // With no enemies the loop below would check nothing and the enemy slot count would pass as 0
    // against 0.
    ASSERT_FALSE(enemies.empty());
    DebugDraw draw;
    overlay.DrawLevel(*level, draw);
    int enemyMen = 0;
    for (const Crowd* crowd : enemies) {
        enemyMen += crowd->MenStartCount();
        const std::string label = crowd->GetSceneObject().Name() + ": " + Men(crowd->MenStartCount());
        EXPECT_NE(TextOf(draw, label), nullptr) << label;
    }
    // A slot is a cross of two lines.
    const int playerMen = level->PlayerCrowd()->MenStartCount();
    // Slots of all enemy crowds share one colour, so they are counted together: crowds of 3 and 4
    // men give 14 lines.
    EXPECT_EQ(LinesOf(draw, DebugOverlay::ENEMY_SLOT).size(), static_cast<std::size_t>(2 * enemyMen));
    EXPECT_EQ(LinesOf(draw, DebugOverlay::PLAYER_SLOT).size(), static_cast<std::size_t>(2 * playerMen));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(DebugOverlayTest, AReloadsProblemsAreWrappedToThePanelWithoutLosingAWord) {
    // The pieces are measured with this font, so without it the widths mean nothing.
    if (!StrokeFont::Get().Ok()) {
        GTEST_SKIP() << "the stroke font is not installed";
    }
    const std::string longLine =
        "levels/level_01.json: at /children/1/template: expected an existing file "
        "\"templates/gate_missing.json\"";
    // Has no space to break at, so it fits only if the word itself is split.
    const std::string longWord(120, 'x');
    const struct {
        const char* name;
        std::string line;
        std::size_t minimumPieces;
    } cases[] = {{"a short line", "levels/a.json: cannot be loaded", 1},
                 {"a long line", longLine, 2},
                 {"one word wider than the panel", longWord, 2}};
    constexpr float WIDTH = 300.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> pieces = DebugOverlay::FitLines({c.line}, WIDTH);
        EXPECT_GE(pieces.size(), c.minimumPieces);
        // Every character comes through, in order; only the spaces at the breaks and the indents differ.
        const auto letters = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        std::string joined;
        for (const std::string& piece : pieces) {
            // The width must hold at the text size of 12 used here, for indented pieces too.
            EXPECT_LE(StrokeFont::Get().Measure(piece, 12.0f).x, WIDTH) << piece;
            joined += piece;
        }
        // With spaces dropped on both sides, "cannot be loaded" compares as "cannotbeloaded"
        // wherever it was broken, while a lost, doubled or moved letter still fails.
        EXPECT_EQ(letters(joined), letters(c.line));
    }
}

}  // namespace
}  // namespace tw
