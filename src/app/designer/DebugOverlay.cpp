/*
 * Draws the designers' view of a level: start, crowd slots, killing zones, gates and finish in the
 * world, and a panel of frame figures on the screen. Collect finds the level loader, draws the
 * current level's parts if there is one, and adds the figures in either case. The level itself is
 * read anew on each call; the one thing remembered is the player's start, caught by the load
 * event. Problem messages take a separate path: FitLines wraps them to a width and Messages draws
 * them in a panel at the bottom.
 */
#include "app/designer/DebugOverlay.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/ValuesCounter.h"
#include "level/DeathObstacle.h"
#include "level/Finish.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/debug/DebugDraw.h"
#include "platform/debug/StrokeFont.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {
namespace {

constexpr Rgba START{0.2f, 0.8f, 1.0f, 1.0f};
constexpr Rgba GATE_LINE{1.0f, 0.95f, 0.3f, 1.0f};
constexpr Rgba GATE_PASSED{0.6f, 0.6f, 0.6f, 0.7f};
constexpr Rgba POSITIVE{0.45f, 1.0f, 0.5f, 1.0f};
constexpr Rgba NEGATIVE{1.0f, 0.45f, 0.4f, 1.0f};
constexpr Rgba FINISH{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba PANEL{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Rgba PROBLEM_PANEL{0.35f, 0.0f, 0.0f, 0.8f};
constexpr float SLOT_MARK = 0.22f;  // metres across a slot's cross
constexpr float LIFT = 0.03f;       // lines on the ground sit this far above it, clear of the road's surface
constexpr float STATS_TEXT = 15.0f;
constexpr float MARGIN = 10.0f;
constexpr float MESSAGE_TEXT = 12.0f;

// The active scene is asked before the persistent one, so a loader in both resolves to the active
// scene's. Gives null when neither has one, which Collect and DrawStats allow for.
LevelLoader* FindLoader(Engine& engine) {
    if (LevelLoader* loader = engine.ActiveScene().FindFirst<LevelLoader>()) {
        return loader;
    }
    return engine.PersistentScene().FindFirst<LevelLoader>();
}

/// The half width that gate and finish lines span: the road the drag covers, or the gate's panels.
float HalfSpan(float panelsHalfSpan) {
    // Callers without panels pass 0 and get half the road's width.
    return std::max(ValuesCounter::ROAD_WIDTH * 0.5f, panelsHalfSpan);
}

// Marks the first `count` places of the crowd formation. With a crowd object the places go through
// its transform, so they turn and scale with it; without one they are only shifted to `origin`,
// and the crowd object's absence makes that the sole use of `origin`.
void Slots(const SceneObject* crowdObject, const Vec3& origin, int count, const Rgba& color,
           DebugDraw& draw) {
    const std::vector<Vec3>& slots = ValuesCounter::HexagonPositions();
    // A negative count draws nothing, and a count beyond the table stops at the table's end.
    const int shown = std::clamp(count, 0, static_cast<int>(slots.size()));
    for (int i = 0; i < shown; ++i) {
        const Vec3& local = slots[static_cast<std::size_t>(i)];
        const Vec3 world =
            crowdObject != nullptr ? Vec3(crowdObject->LocalToWorld() * Vec4(local, 1.0f)) : origin + local;
        draw.Cross(world + Vec3(0.0f, LIFT, 0.0f), SLOT_MARK, color);
    }
}

std::string Men(int count) {
    return std::to_string(count) + (count == 1 ? " man" : " men");
}

std::string Milliseconds(double value) {
    char text[64];
    // The rate is worked out from the time: 20.0 ms gives "20.0 ms (50 fps)". A time of zero,
    // before anything is measured, gives 0 fps instead of a division by zero.
    std::snprintf(text, sizeof(text), "%.1f ms (%.0f fps)", value, value > 0.0 ? 1000.0 / value : 0.0);
    return text;
}

}  // namespace

DebugOverlay::DebugOverlay() {
    GameEvents::OnLevelLoad.Subscribe(this, &DebugOverlay::OnLevelLoad);
}

DebugOverlay::~DebugOverlay() {
    GameEvents::OnLevelLoad.Unsubscribe(this, &DebugOverlay::OnLevelLoad);
}

// The player's crowd moves during play, so its position is taken here, while it still stands at
// the start. A level without a player crowd falls back to its own position and a count of 0.
void DebugOverlay::OnLevelLoad(Level& level) {
    _startLevel = &level;
    const Crowd* crowd = level.PlayerCrowd();
    _playerStart = crowd != nullptr ? crowd->WorldPos() : level.GetSceneObject().Position();
    _playerStartCount = crowd != nullptr ? crowd->MenStartCount() : 0;
}

void DebugOverlay::Collect(Engine& engine, const FrameStats& stats, DebugDraw& draw) const {
    const LevelLoader* loader = FindLoader(engine);
    if (const Level* level = loader != nullptr ? loader->CurrentLevel() : nullptr) {
        DrawLevel(*level, draw);
    }
    DrawStats(loader, stats, draw);
}

void DebugOverlay::DrawLevel(const Level& level, DebugDraw& draw) const {
    DrawStart(level, draw);
    DrawCrowds(level, draw);
    DrawObstacles(level, draw);
    DrawGates(level, draw);
    DrawFinish(level, draw);
}

void DebugOverlay::DrawStart(const Level& level, DebugDraw& draw) const {
    Vec3 start = level.GetSceneObject().Position();
    int count = level.PlayerCrowd() != nullptr ? level.PlayerCrowd()->MenStartCount() : 0;
    // The remembered start belongs to one level only. For another level, such as one loaded before
    // this overlay was listening, the level's own position stands in, not the crowd's present one.
    if (_startLevel == &level) {
        start = _playerStart;
        count = _playerStartCount;
    }
    const Vec3 ground = start + Vec3(0.0f, LIFT, 0.0f);
    draw.Line(ground + Vec3(-HalfSpan(0.0f), 0.0f, 0.0f), ground + Vec3(HalfSpan(0.0f), 0.0f, 0.0f), START);
    draw.WireBox(ground + Vec3(0.0f, 0.25f, 0.0f), Vec3(0.25f), START);
    // No crowd object is passed, as its transform would carry the marks along with the running
    // crowd.
    Slots(nullptr, start, count, DebugOverlay::PLAYER_SLOT, draw);
    draw.WorldText(ground + Vec3(0.0f, 0.9f, 0.0f), "start: " + Men(count), START);
}

void DebugOverlay::DrawCrowds(const Level& level, DebugDraw& draw) {
    for (const Crowd* crowd : level.EnemyCrowds()) {
        const SceneObject& object = crowd->GetSceneObject();
        // The number of men the crowd starts with, not those left, so the marks do not thin out
        // during a fight. They do follow the crowd object.
        Slots(&object, Vec3(0.0f), crowd->MenStartCount(), DebugOverlay::ENEMY_SLOT, draw);
        draw.WorldText(crowd->WorldPos() + Vec3(0.0f, 1.6f, 0.0f),
                       object.Name() + ": " + Men(crowd->MenStartCount()), DebugOverlay::ENEMY_SLOT);
    }
}

void DebugOverlay::DrawObstacles(const Level& level, DebugDraw& draw) {
    for (const DeathObstacle* obstacle : level.GetSceneObject().GetBehavioursInChildren<DeathObstacle>()) {
        const SceneObject* point = obstacle->DeathPoint();
        if (point == nullptr) {
            continue;  // nothing kills: the level check reports it
        }
        // An obstacle not yet initialized is shown as not killing, and its killing state is not
        // asked for.
        const bool killing = obstacle->IsInitialized() && obstacle->IsKillingActive();
        draw.WireBox(point->Position(), obstacle->ZoneSize() * 0.5f, killing ? KILLING : NOT_KILLING);
    }
}

void DebugOverlay::DrawGates(const Level& level, DebugDraw& draw) {
    for (const Gates* gate : level.GatesInOrder()) {
        if (gate == nullptr) {
            continue;
        }
        const SpriteRenderer* left = gate->LeftLeaf().LeafBg.Get();
        const SpriteRenderer* right = gate->RightLeaf().LeafBg.Get();
        const Vec3 at = gate->GetSceneObject().Position() + Vec3(0.0f, LIFT, 0.0f);
        // A leaf without a background is taken to stand one metre to its side of the gate's
        // centre: for a gate at x = 3 the left one is put at 2 and the right one at 4, so the
        // split falls at 3.
        const float leftX = left != nullptr ? left->GetSceneObject().Position().x : at.x - 1.0f;
        const float rightX = right != nullptr ? right->GetSceneObject().Position().x : at.x + 1.0f;
        // The crowd's forward man takes the nearer panel: the two sides meet half-way between them.
        const float split = (leftX + rightX) * 0.5f;
        // The whole distance between the panels is used on each side of the split, so the line
        // runs past both panel centres. Panels at -2 and 2 give at least 4 each way, from -4 to 4.
        const float half = HalfSpan(std::abs(rightX - leftX));
        const Rgba line = gate->IsCatalysed() ? GATE_PASSED : GATE_LINE;
        draw.Line(Vec3(split - half, at.y, at.z), Vec3(split + half, at.y, at.z), line);
        draw.Line(Vec3(split, at.y, at.z - 0.4f), Vec3(split, at.y, at.z + 0.4f), line);
        auto leaf = [&](const GateLeaf& side, float x) {
            // A passed gate is grey whatever its values. Otherwise only a value above zero gets
            // the positive colour; zero counts as negative.
            const Rgba color = gate->IsCatalysed() ? GATE_PASSED : side.Value > 0 ? POSITIVE : NEGATIVE;
            draw.WorldText(Vec3(x, at.y + 0.35f, at.z), Gates::LeafText(side.Value), color, 16.0f);
        };
        leaf(gate->LeftLeaf(), leftX);
        leaf(gate->RightLeaf(), rightX);
    }
}

void DebugOverlay::DrawFinish(const Level& level, DebugDraw& draw) {
    const Finish* finish = level.GetSceneObject().GetBehaviourInChildren<Finish>();
    if (finish == nullptr) {
        return;
    }
    const Vec3 at = finish->GetSceneObject().Position() + Vec3(0.0f, LIFT, 0.0f);
    const float half = HalfSpan(0.0f);
    draw.Line(Vec3(at.x - half, at.y, at.z), Vec3(at.x + half, at.y, at.z), FINISH);
    draw.Line(Vec3(at.x - half, at.y + 0.5f, at.z), Vec3(at.x + half, at.y + 0.5f, at.z), FINISH);
    draw.WorldText(Vec3(at.x, at.y + 0.9f, at.z), "finish", FINISH);
}

void DebugOverlay::DrawStats(const LevelLoader* loader, const FrameStats& stats, DebugDraw& draw) {
    std::string text = "frame " + Milliseconds(stats.frameMilliseconds) + "\ndraw calls " +
                       std::to_string(stats.drawCalls) + " (+1 overlay)";
    // The template is read only when there is a current level. The index counts from zero, so
    // index 0 is shown as level 1.
    if (loader != nullptr && loader->CurrentLevel() != nullptr) {
        text +=
            "\nlevel " + std::to_string(loader->CurLvlInd() + 1) + ": " + loader->CurrentTemplate().Path();
    }
    text += "\nF3 overlay  F5 reload level";
    // Measured before the text is moved into ScreenText, which has to stay the last use of it.
    const Vec2 size = StrokeFont::Get().Measure(text, STATS_TEXT);
    const Vec2 corner(MARGIN, MARGIN);
    draw.ScreenRect(corner - Vec2(6.0f), corner + size + Vec2(6.0f), PANEL);
    draw.ScreenText(corner, std::move(text), TEXT, STATS_TEXT);
}

// Suppose ten characters fit. "gate three missing" is cut at its second space into "gate three"
// and "missing". The indent makes "    missing" eleven long, and with no space left to cut at it
// loses one letter at a time: "    missin", then "    g". An empty line yields no output.
std::vector<std::string> DebugOverlay::FitLines(const std::vector<std::string>& lines, float width) {
    const StrokeFont& font = StrokeFont::Get();
    const auto fits = [&](const std::string& text) { return font.Measure(text, MESSAGE_TEXT).x <= width; };
    std::vector<std::string> fitted;
    for (const std::string& line : lines) {
        // Wrapped at spaces where it can be, anywhere where a word alone is too wide; the
        // continuations are indented so each problem still reads as one.
        std::string rest = line;
        std::string indent;
        while (!rest.empty()) {
            std::size_t take = rest.size();
            // Stops at one character even if that is too wide, so each piece takes something off
            // the rest and the outer loop ends.
            while (take > 1 && !fits(indent + rest.substr(0, take))) {
                // The search starts one short of the current length, so each round is shorter than
                // the last. A space at position 0 is refused, since cutting there would take
                // nothing.
                const std::size_t space = rest.rfind(' ', take - 1);
                take = space != std::string::npos && space > 0 ? space : take - 1;
            }
            fitted.push_back(indent + rest.substr(0, take));
            rest.erase(0, take);
            // Spaces at the cut are dropped, so a continuation begins with its indent and a word.
            // If only spaces remain they all go, and no blank piece follows.
            rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size()
                                                                           : rest.find_first_not_of(' '));
            indent = "    ";
        }
    }
    return fitted;
}

// Does no wrapping, so lines should come through FitLines, which measures at the same text size.
// An empty list still draws the panel.
void DebugOverlay::Messages(const std::vector<std::string>& lines, const FrameStats& stats, DebugDraw& draw) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    const Vec2 size = StrokeFont::Get().Measure(text, MESSAGE_TEXT);
    // Placed up from the bottom edge: in a window 720 high, text 30 high starts at 720 - 10 - 30 =
    // 680, so more lines make the panel grow upwards.
    const Vec2 corner(MARGIN, static_cast<float>(stats.height) - MARGIN - size.y);
    draw.ScreenRect(corner - Vec2(6.0f), corner + size + Vec2(6.0f), PROBLEM_PANEL);
    draw.ScreenText(corner, std::move(text), TEXT, MESSAGE_TEXT);
}

}  // namespace tw
