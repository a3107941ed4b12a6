#pragma once
// The designers' hot reload: the current level's files read again from disk, and the level restarted.

#include <memory>
#include <string>
#include <vector>

namespace tw {

class AssetDatabase;
class Engine;
class GameData;
class SceneObject;

/// What one reload did.
struct LevelReloadResult {
    bool reloaded = false;
    std::string levelPath;              // the level file, as a path inside the data folder
    std::vector<std::string> problems;  // the level check's lines when the edit is broken
};

/// Reads the level that is playing, and everything it refers to, through a fresh asset cache of
/// the same data folder, so every file is read as it is on disk now. A clean level replaces the
/// playing one and restarts at once; a broken one changes nothing and yields the check's lines.
class LevelReloader {
public:
    LevelReloader();
    ~LevelReloader();

    /// What F5 does in the window.
    LevelReloadResult Reload(Engine& engine);

private:
    // The caches of the two latest reloads: the level being torn down may still use the older one
    // until the end of the frame.
    std::unique_ptr<AssetDatabase> _current;
    std::unique_ptr<AssetDatabase> _previous;
};

/// The level check's lines for `levelPath` loaded through `assets` (empty: clean), and the loaded
/// template's root in `root` (null when it did not load).
std::vector<std::string> CheckReloadedLevel(AssetDatabase& assets, const std::string& levelPath,
                                            const GameData* gameData, SceneObject*& root);

}  // namespace tw
