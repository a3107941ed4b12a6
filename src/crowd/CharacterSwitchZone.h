#pragma once
// A zone on the road that turns the player's men into another character.

#include "platform/assets/AssetRef.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class GameData;
class Man;
class TypeRegistry;

/// A trigger volume: the first crowd that runs into it has every man replaced, on the spot, by
/// a man of the character `characterIndex`, with that character's blood colour. It works once:
/// any first contact uses it up.
class CharacterSwitchZone final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    bool HasSwitched() const { return _hasSwitched; }
    /// The man template of the character this zone turns a crowd into (unset when there is none).
    TemplateRef<Man> Character() const;

    int characterIndex = 0;
    AssetRef<GameData> gameData;

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool _hasSwitched = false;
};

}  // namespace tw
