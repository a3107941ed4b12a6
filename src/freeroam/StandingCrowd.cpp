/*
 * Initializes the Crowd on the same object from the game data and a man template, then sets it to
 * idle. When one of these is missing, it logs a warning and leaves the crowd untouched.
 */
#include "freeroam/StandingCrowd.h"

#include "core/GameData.h"
#include "crowd/Crowd.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void StandingCrowd::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<StandingCrowd>("StandingCrowd")
        .Field("_gameData", &StandingCrowd::_gameData)
        .Field("_manPrefab", &StandingCrowd::_manPrefab);
}

void StandingCrowd::Start() {
    Crowd* crowd = GetSceneObject().GetBehaviour<Crowd>();
    const GameData* data = _gameData.Get();
    if (crowd == nullptr || data == nullptr || !_manPrefab) {
        Log::Warning("StandingCrowd needs a Crowd on its object, the game data and a man template", this);
        return;
    }
    // The label template is empty, as this crowd supplies none.
    crowd->Initialize(_manPrefab, data->ManHitMoment(),
                      {data->ManAnimation_Idle(), data->ManAnimation_Run(), data->ManAnimation_Fight(),
                       data->ManAnimation_Win()},
                      TemplateRef<MenCountLabel>(), nullptr);
    // Follows Initialize, which hands over the clips that the idle state draws on.
    crowd->SetAnimation(AnimationType::Idle);
}

}  // namespace tw
