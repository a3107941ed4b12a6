/*
 * Works out which templates a level's load will clone, and how many of each, and places or
 * withdraws the level grid's request for them. NeedsOf only counts and is used by the loader too,
 * while StockChosen and WithdrawChosen talk to the engine's stock under the grid's own identity.
 */
#include "level/LevelStock.h"

#include "core/GameData.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace tw {
namespace {

/// `count` more of `root` in `needs`.
void Add(std::vector<LevelStock::Need>& needs, const SceneObject* root, std::size_t count) {
    auto it = std::find_if(needs.begin(), needs.end(),
                           [root](const LevelStock::Need& need) { return need.prototype == root; });
    if (it == needs.end()) {
        needs.push_back({root, count});
    } else {
        it->idle += count;
    }
}

/// Who the level grid's requests to the stock are from.
const char CHOOSER = 0;

}  // namespace

std::vector<LevelStock::Need> LevelStock::NeedsOf(const SceneObject& level,
                                                  const std::vector<TemplateRef<Man>>& enemyPrefabs) {
    std::vector<Need> needs{{&level, 1}};
    for (const Crowd* crowd : level.GetBehavioursInChildren<Crowd>(true)) {
        const int character = crowd->EnemyCharacterIndex();
        if (crowd->IsPlayerCrowd() || character < 0 || character >= static_cast<int>(enemyPrefabs.size())) {
            continue;
        }
        if (const SceneObject* man = enemyPrefabs[static_cast<std::size_t>(character)].Root()) {
            // Crowds of the same character share one entry: 10 men and 5 men make 15. A negative
            // count is raised to 0 first, as it would turn into a huge number once unsigned.
            Add(needs, man, static_cast<std::size_t>(std::max(crowd->MenStartCount(), 0)));
        }
    }
    return needs;
}

void LevelStock::StockChosen(const GameData& gameData, int selection) {
    const std::vector<TemplateRef<Level>>& levels = gameData.LevelPrefabs();
    if (levels.empty()) {
        return;
    }
    const SceneObject* level =
        levels[static_cast<std::size_t>(std::clamp(selection, 0, static_cast<int>(levels.size()) - 1))]
            .Root();
    if (level == nullptr) {
        return;
    }
    // The address of CHOOSER marks the request and its value is never read. WithdrawChosen must
    // pass the same address.
    Engine::Current().Stock().WantOnly(NeedsOf(*level, gameData.EnemyCharacterPrefabs()), &CHOOSER);
}

void LevelStock::WithdrawChosen() {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Stock().Withdraw(&CHOOSER);
    }
}

}  // namespace tw
