/*
 * Lets the first holder to start survive scene loads and removes later ones.
 */
#include "shell/DonotDestroy.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace tw {

Ref<DonotDestroy> DonotDestroy::instance;

void DonotDestroy::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<DonotDestroy>("DonotDestroy").Field("Audio", &DonotDestroy::Audio);
}

void DonotDestroy::Start() {
    SceneObject& holder = GetSceneObject();
    // An empty reference passes this test, so once the kept holder is gone, the next one to start
    // takes its place.
    if (instance && instance.Get() != this) {
        holder.SetActive(false);
        if (Scene* scene = holder.GetScene()) {
            scene->Destroy(holder);
        }
        return;
    }
    instance = this;
    // Hands over the root, since the holder may sit deeper in its tree.
    Engine::Current().KeepAlive(holder.Root());
}

}  // namespace tw
