#pragma once
// A crowd that stands in a free-roam scene, with no road or level to set it up.

#include "crowd/Man.h"
#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class GameData;
class TypeRegistry;

/// Sets up the Crowd on its own object on its first frame, as a level does for its enemy crowds: its
/// start count of men of `_manPrefab`, with the game data's clips and hit moment, standing idle.
class StandingCrowd final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    AssetRef<GameData> _gameData;
    TemplateRef<Man> _manPrefab;

protected:
    void Start() override;
};

}  // namespace tw
