#include "platform/render/Light.h"

#include "platform/scene/SceneObject.h"

namespace tw {

Vec3 Light::Direction() const {
    return GetSceneObject().Forward();
}

}  // namespace tw
