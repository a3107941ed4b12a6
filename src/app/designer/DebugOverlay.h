#pragma once
// The level designers' overlay: what the game's rules see in the playing level, drawn over it.

#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace tw {

class DebugDraw;
class Engine;
class Level;
class LevelLoader;

/// What the overlay prints about the frame.
struct FrameStats {
    double frameMilliseconds = 0.0;  // real time between frames, smoothed
    int drawCalls = 0;               // the render world's last frame, the debug pass not counted
    int width = 0;                   // the picture's size in pixels
    int height = 0;
};

/// Fills a debug drawing from the playing level, read through the game's public interfaces: the
/// player's start and every crowd's formation slots for its start count, each death obstacle's kill
/// zone around its death point (red while it kills, green while its kill process is off), each
/// gate's crossing line with the leaf each side gives, the finish line, and the frame's figures.
class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    void Collect(Engine& engine, const FrameStats& stats, DebugDraw& draw) const;
    /// The level part of Collect: everything but the frame's figures.
    void DrawLevel(const Level& level, DebugDraw& draw) const;
    /// `lines` wrapped to `width` pixels of the message panel's text.
    static std::vector<std::string> FitLines(const std::vector<std::string>& lines, float width);
    /// Lines (already fitted) to show in a panel at the bottom of the screen: a refused reload's problems.
    static void Messages(const std::vector<std::string>& lines, const FrameStats& stats, DebugDraw& draw);

    static constexpr Rgba KILLING{1.0f, 0.15f, 0.1f, 1.0f};
    static constexpr Rgba NOT_KILLING{0.2f, 0.95f, 0.3f, 1.0f};
    static constexpr Rgba PLAYER_SLOT{0.45f, 0.85f, 1.0f, 0.9f};
    static constexpr Rgba ENEMY_SLOT{1.0f, 0.6f, 0.15f, 0.9f};

private:
    void OnLevelLoad(Level& level);
    void DrawStart(const Level& level, DebugDraw& draw) const;
    static void DrawCrowds(const Level& level, DebugDraw& draw);
    static void DrawObstacles(const Level& level, DebugDraw& draw);
    static void DrawGates(const Level& level, DebugDraw& draw);
    static void DrawFinish(const Level& level, DebugDraw& draw);
    static void DrawStats(const LevelLoader* loader, const FrameStats& stats, DebugDraw& draw);

    // Where the player's crowd stood when the playing level was loaded.
    const Level* _startLevel = nullptr;
    Vec3 _playerStart{0.0f};
    int _playerStartCount = 0;
};

}  // namespace tw
