#pragma once
// What the engine clones ahead for a level to come: the level and the enemy men it spawns as it loads.

#include "platform/assets/AssetRef.h"
#include "platform/assets/TemplateStock.h"

#include <cstddef>
#include <vector>

namespace tw {

class GameData;
class Man;
class SceneObject;

/// The clones a level's load takes from the engine's stock, and the asking for them. The loader
/// asks for the level played and the next one; the level grid asks for the level chosen in it,
/// whose load follows a few seconds later, so that the load frame only wakes what was cloned.
class LevelStock {
public:
    using Need = TemplateStock::Wish;

    /// The level itself (one) and the enemy men of each character its crowds start with.
    static std::vector<Need> NeedsOf(const SceneObject& level,
                                     const std::vector<TemplateRef<Man>>& enemyPrefabs);
    /// Asks the stock for the level of `selection` (clamped to the levels there are) and its enemy
    /// men, in place of the level chosen before; nothing for a game without levels. The request is
    /// the grid's until the loader has loaded the level and asked for what it needs itself.
    static void StockChosen(const GameData& gameData, int selection);
    /// Takes back what StockChosen asked for.
    static void WithdrawChosen();
};

}  // namespace tw
