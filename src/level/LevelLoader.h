#pragma once
// Picks, clones and announces the level to play, and advances the stored selection.

#include "level/LevelStock.h"
#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

#include <vector>

namespace tw {

class GameData;
class Level;

/// Holds at most one level at a time: on game start and on replay it tears the current one
/// down, clones the template of the stored selection and announces it; after a collected reward
/// it moves the selection on through the cycle of fifteen levels.
class LevelLoader final : public Behaviour {
public:
    static constexpr int LAST_SELECTION = 14;

    void Initialize(AssetRef<GameData> gameData);
    void DeInitialize();

    Level* CurrentLevel() const;
    int CurLvlInd() const { return _curLvlInd; }
    const GameData* Data() const { return _gameData.Get(); }
    /// The template that the current selection plays: a reloaded one, once a designer reloaded it.
    TemplateRef<Level> CurrentTemplate() const;
    /// The designers' hot reload: the current selection plays `replacement` from now on, and the
    /// level restarts with it at once.
    void ReloadLevel(TemplateRef<Level> replacement);

protected:
    void OnDestroy() override;

private:
    void LoadLevel();
    void LoadNextLevel(int reward);
    void SetCurLvlInd(int value);
    int LevelCount() const;
    TemplateRef<Level> TemplateFor(int index) const;
    void StockLikelyLevels();
    /// What a level template needs cloned ahead; worked out once per template, which never changes.
    const std::vector<LevelStock::Need>& NeedsOf(const SceneObject& level);

    Ref<Level> _currentLevel;
    AssetRef<GameData> _gameData;
    int _curLvl = 0;
    int _curLvlInd = 0;
    std::vector<TemplateRef<Level>> _reloaded;  // by selection; empty or gone: the game data's template
    struct KnownNeeds {
        Ref<SceneObject> level;
        std::vector<LevelStock::Need> needs;
    };
    std::vector<KnownNeeds> _knownNeeds;
};

}  // namespace tw
