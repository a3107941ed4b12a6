/*
 * Swaps a crowd's men for another character in one contact. The zone records where the men stand,
 * clears them, changes the crowd's template and spawns the same number again.
 */
#include "crowd/CharacterSwitchZone.h"

#include "core/GameData.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void CharacterSwitchZone::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<CharacterSwitchZone>("CharacterSwitchZone")
        .Field("characterIndex", &CharacterSwitchZone::characterIndex)
        .Field("gameData", &CharacterSwitchZone::gameData);
}

TemplateRef<Man> CharacterSwitchZone::Character() const {
    const GameData* data = gameData.Get();
    if (data == nullptr || characterIndex < 0 || characterIndex >= static_cast<int>(data->CharacterPrefabs().size())) {
        return {};
    }
    return data->CharacterPrefabs()[static_cast<std::size_t>(characterIndex)];
}

void CharacterSwitchZone::OnTriggerEnter(Collider& other) {
    if (_hasSwitched) {
        return;
    }
    GetSceneObject().SetActive(false);
    Crowd* crowd = other.GetSceneObject().GetBehaviourInParent<Crowd>();
    const GameData* data = gameData.Get();
    // These checks come before the clearing, so a bad index or an unset template leaves the men as
    // they are.
    if (crowd == nullptr || data == nullptr || characterIndex < 0 ||
        characterIndex >= static_cast<int>(data->CharacterPrefabs().size()) ||
        !data->CharacterPrefabs()[static_cast<std::size_t>(characterIndex)]) {
        return;
    }
    // Count and positions are taken first because ClearAllMen empties the list they come from.
    const int count = crowd->MenCount();
    std::vector<Vec3> positions;
    positions.reserve(static_cast<std::size_t>(count));
    for (const Man* man : crowd->Men()) {
        positions.push_back(man->GetSceneObject().Position() + Vec3(0.0f, 0.8f, 0.0f));
    }
    crowd->ClearAllMen();
    // The template must change before the spawn, which clones whichever template the crowd holds
    // at that moment.
    crowd->ChangeManPrefab(data->CharacterPrefabs()[static_cast<std::size_t>(characterIndex)], data, characterIndex);
    crowd->SpawnExactMenAtPositions(count, positions);
    _hasSwitched = true;
}

}  // namespace tw
