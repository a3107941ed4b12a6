#pragma once
// The level check: everything the game relies on in a level file, told as one line per problem.

#include <array>
#include <string>
#include <vector>

namespace tw {

class AssetDatabase;
class GameData;

/// One thing wrong with a level, in words a designer can act on.
struct LevelProblem {
    std::string file;        // the level file, as a path inside the data folder
    std::string objectPath;  // the object inside the level ("Gate 2", "Scenery/Tree"), or the JSON path of a
                             // load error
    std::string message;

    /// "file: objectPath: message".
    std::string Describe() const;
};

/// What checking one level file found. An unreadable file (missing, or not JSON) could not be
/// checked at all; any other file is loaded through the game's template loader and examined.
struct LevelCheckResult {
    bool unreadable = false;
    std::vector<LevelProblem> problems;
    /// The left and right leaf values of every gate, in the order the crowd crosses them.
    std::vector<std::array<int, 2>> gateLeaves;

    bool Clean() const { return !unreadable && problems.empty(); }
};

/// Loads `levelPath` (a path inside the data folder of `assets`) as the game's level loader would
/// and checks it against `gameData`, the record whose lists the level's indices refer to (null:
/// those checks are skipped). A database keeps what it has loaded: to check files as they are on
/// disk now (after an edit), give it a fresh AssetDatabase of the same folder.
LevelCheckResult CheckLevel(AssetDatabase& assets, const std::string& levelPath, const GameData* gameData);

}  // namespace tw
