/*
 * Registers the man's type and destroys his scene object on request; outside a scene, Kill does
 * nothing.
 */
#include "crowd/Man.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace tw {

void Man::Reflect(TypeRegistry& registry) { registry.AddBehaviour<Man>("Man"); }

void Man::Kill() {
    SceneObject& object = GetSceneObject();
    if (object.GetScene() != nullptr) {
        object.GetScene()->Destroy(object);
    }
}

}  // namespace tw
