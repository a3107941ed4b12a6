#pragma once
// Music buttons in a scene that does not hold the music player.

#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// The target of the music buttons on a panel: it passes each click to the music player that started
/// last, which lives on the audio holder kept from an earlier scene, outside the panel's own tree.
/// Without a player the clicks do nothing.
class MusicButtons final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /* CLICK HANDLERS */
    void NextMusic();
    void PrevMusic();
    void MusicPause();
};

}  // namespace tw
