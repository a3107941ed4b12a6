/*
 * Aims the light along its object's forward axis and keeps its place in the render world in step
 * with being enabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneObject.h"

namespace tw {

Vec3 Light::Direction() const {
    return GetSceneObject().Forward();
}

void Light::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void Light::OnDisable() {
    // Null when the light is in no world.
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

}  // namespace tw
