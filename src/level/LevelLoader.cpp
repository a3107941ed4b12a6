/*
 * Replaces the running level with a clone of the selected template whenever the game starts, a
 * replay is asked for or a reward has been collected. The selection lives in the persistent store:
 * LoadNextLevel writes the new one there, and LoadLevel reads it back, so the write has to come
 * first. TemplateFor decides whether a reloaded template or the game data's own is used. After
 * each load the engine's stock is told which templates the next load may need, and OnDestroy takes
 * that request back.
 */
#include "level/LevelLoader.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "level/Level.h"
#include "level/LevelStock.h"
#include "level/StoreKeys.h"
#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/PersistentStore.h"

#include <algorithm>
#include <limits>

namespace tw {

Level* LevelLoader::CurrentLevel() const { return _currentLevel.Get(); }

int LevelLoader::LevelCount() const { return _gameData ? static_cast<int>(_gameData->LevelPrefabs().size()) : 0; }

// An index past the end starts over: with 10 levels 9 stays 9 and 10 becomes 0. A negative one is
// kept, and TemplateFor answers it with an empty reference.
void LevelLoader::SetCurLvlInd(int value) { _curLvlInd = value < LevelCount() ? value : 0; }

void LevelLoader::Initialize(AssetRef<GameData> gameData) {
    _gameData = std::move(gameData);
    PersistentStore& store = Engine::Current().Store();
    _curLvl = store.GetInt(StoreKeys::CURRENT_LEVEL);
    SetCurLvlInd(store.GetInt(StoreKeys::CURRENT_LVL_IND));
    GameEvents::OnGameStart.Subscribe(this, &LevelLoader::LoadLevel);
    GameEvents::OnLevelRewardCollected.Subscribe(this, &LevelLoader::LoadNextLevel);
    GameEvents::OnReplayBtn.Subscribe(this, &LevelLoader::LoadLevel);
}

void LevelLoader::DeInitialize() {
    GameEvents::OnGameStart.Unsubscribe(this, &LevelLoader::LoadLevel);
    GameEvents::OnLevelRewardCollected.Unsubscribe(this, &LevelLoader::LoadNextLevel);
    GameEvents::OnReplayBtn.Unsubscribe(this, &LevelLoader::LoadLevel);
}

void LevelLoader::LoadLevel() {
    // A level whose destruction is already requested is only forgotten here, not torn down and
    // destroyed again.
    if (Level* current = _currentLevel.Get(); current != nullptr && !current->GetSceneObject().IsDestroyRequested()) {
        current->DeInitialize();
        current->GetSceneObject().GetScene()->Destroy(current->GetSceneObject());
    }
    _currentLevel = nullptr;
    if (LevelCount() == 0) {
        Log::Error("GameData has no level templates: there is nothing to play");
        return;
    }
    const int selection = Engine::Current().Store().GetInt(StoreKeys::SELECT_LEVEL);
    // With 10 templates a stored 12 plays index 9 and a stored -1 plays index 0. The clamp needs
    // an upper bound of at least 0, which the check for an empty list above guarantees.
    SetCurLvlInd(std::clamp(selection, 0, LevelCount() - 1));
    const TemplateRef<Level> prototype = TemplateFor(_curLvlInd);
    Level* level = Instantiate(prototype, nullptr);
    if (level == nullptr) {
        Log::Error("Level template " + std::to_string(_curLvlInd) + " carries no Level");
        return;
    }
    _currentLevel = level;
    level->GetSceneObject().SetActive(true);
    level->Initialize(_curLvl + 1, *_gameData);
    GameEvents::LevelLoad(*level);
    StockLikelyLevels();
}

void LevelLoader::StockLikelyLevels() {
    // The level loaded next is this one again (after a loss) or the one after it (after a win):
    // either, with its enemy men, is cloned ahead in the quiet frames of this one. Only one is ever
    // loaded, so each template is wanted as much as the one that needs it most.
    std::vector<LevelStock::Need> wanted;
    // With fewer templates than the cycle has places the last one repeats, as the clamp in
    // LoadLevel makes it do: with 10 templates, 9 is followed by 9.
    const int next = _curLvlInd == LAST_SELECTION ? 0 : std::min(_curLvlInd + 1, LevelCount() - 1);
    for (const int index : {_curLvlInd, next}) {
        if (const SceneObject* level = TemplateFor(index).Root()) {
            for (const LevelStock::Need& need : NeedsOf(*level)) {
                auto it = std::find_if(wanted.begin(), wanted.end(), [&need](const LevelStock::Need& w) {
                    return w.prototype == need.prototype;
                });
                if (it == wanted.end()) {
                    wanted.push_back(need);
                } else {
                    // The larger need wins instead of the sum: 12 clones of a man for this level
                    // and 20 for the next make 20, not 32.
                    it->idle = std::max(it->idle, need.idle);
                }
            }
        }
    }
    Engine::Current().Stock().WantOnly(wanted, this);
    LevelStock::WithdrawChosen();  // the level chosen in the grid is loaded: the loader's wants stand
}

const std::vector<LevelStock::Need>& LevelLoader::NeedsOf(const SceneObject& level) {
    // The returned reference lasts only until a later call adds or erases an entry, because the
    // vector may then move its contents. StockLikelyLevels is done with one list before it asks
    // for the next.
    for (const KnownNeeds& known : _knownNeeds) {
        if (known.level.Get() == &level) {
            return known.needs;
        }
    }
    // Entries of templates that are gone are dropped before a new one is added, so repeated
    // reloads do not pile up old lists.
    std::erase_if(_knownNeeds, [](const KnownNeeds& known) { return !known.level; });
    return _knownNeeds
        .emplace_back(KnownNeeds{Ref<SceneObject>(const_cast<SceneObject*>(&level)),
                                 LevelStock::NeedsOf(level, _gameData->EnemyCharacterPrefabs())})
        .needs;
}

void LevelLoader::OnDestroy() {
    // What it asked the stock for is for its scene's levels: once the scene is left nobody takes it.
    Engine::Current().Stock().Withdraw(this);
}

TemplateRef<Level> LevelLoader::TemplateFor(int index) const {
    // Without game data LevelCount() is 0, so this test also keeps the code below from reading
    // through an empty _gameData.
    if (index < 0 || index >= LevelCount()) {
        return {};
    }
    const auto slot = static_cast<std::size_t>(index);
    // A reloaded template goes before the game data's; an empty slot, or one whose template is
    // gone, falls through.
    if (slot < _reloaded.size() && _reloaded[slot]) {
        return _reloaded[slot];
    }
    return _gameData->LevelPrefabs()[slot];
}

TemplateRef<Level> LevelLoader::CurrentTemplate() const { return TemplateFor(_curLvlInd); }

void LevelLoader::ReloadLevel(TemplateRef<Level> replacement) {
    const auto slot = static_cast<std::size_t>(_curLvlInd);
    if (_reloaded.size() <= slot) {
        // Slots added below the current one stay empty, so their levels go on playing the game
        // data's templates.
        _reloaded.resize(slot + 1);
    }
    _reloaded[slot] = std::move(replacement);
    LoadLevel();
}

void LevelLoader::LoadNextLevel(int /*reward*/) {
    PersistentStore& store = Engine::Current().Store();
    const int selection = store.GetInt(StoreKeys::SELECT_LEVEL);
    // 3 becomes 4 and 14 returns to 0. The largest int also returns to 0, since adding 1 to it
    // would overflow.
    store.SetInt(StoreKeys::SELECT_LEVEL, selection == LAST_SELECTION || selection == std::numeric_limits<int>::max() ? 0 : selection + 1);
    LoadLevel();
}

}  // namespace tw
