/*
 * Checks for the scene twice: Start hides the whole object when it is absent, and Open asks again
 * so that a call arriving by another way never requests a missing scene.
 */
#include "shell/SceneButton.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace tw {

void SceneButton::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<SceneButton>("SceneButton")
        .Field("_scene", &SceneButton::_scene)
        .Operation("Open", &SceneButton::Open);
}

void SceneButton::Start() {
    if (!Engine::Current().HasScene(_scene)) {
        GetSceneObject().SetActive(false);
    }
}

void SceneButton::Open() {
    if (Engine::Current().HasScene(_scene)) {
        Engine::Current().RequestSceneLoad(_scene);
    }
}

}  // namespace tw
