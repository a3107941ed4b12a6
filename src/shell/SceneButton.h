#pragma once
// A button that opens another scene of the game.

#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class TypeRegistry;

/// Loads the scene `_scene` when its button calls Open. A data folder without that scene hides the
/// button on its first frame, so a menu can offer a scene that only some builds carry.
class SceneButton final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /* CLICK HANDLERS */
    void Open();

protected:
    void Start() override;

private:
    std::string _scene;
};

}  // namespace tw
