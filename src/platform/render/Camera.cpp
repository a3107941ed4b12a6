/*
 * Turns the pose of the camera's object into a view matrix and chains it with the projection to
 * place world points on the screen. Nothing is cached, so each call reads the pose and lens fields
 * afresh. Enabling adds the camera to the current render world, if there is one, and disabling
 * removes it through its slot.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tw {
namespace {

Camera* FirstMainCamera(const Scene& scene) {
    for (Camera* camera : scene.FindAll<Camera>()) {
        if (camera->IsMain() && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    if (Camera* camera = FirstMainCamera(engine->PersistentScene())) {
        return camera;
    }
    return FirstMainCamera(engine->ActiveScene());
}

Mat4 Camera::ViewMatrix() const {
    const SceneObject& object = GetSceneObject();
    const Vec3 eye = object.Position();
    const Vec3 right = object.Right();
    const Vec3 up = object.Up();
    const Vec3 forward = object.Forward();
    // Rows: right, up and backward, so that what lies ahead ends up at negative view z.
    Mat4 view(1.0f);
    view[0][0] = right.x;
    view[1][0] = right.y;
    view[2][0] = right.z;
    view[0][1] = up.x;
    view[1][1] = up.y;
    view[2][1] = up.z;
    view[0][2] = -forward.x;
    view[1][2] = -forward.y;
    view[2][2] = -forward.z;
    // Minus the eye's position along each view axis, so the eye itself lands on the origin; the
    // third has no minus because its row is already −forward.
    view[3][0] = -glm::dot(right, eye);
    view[3][1] = -glm::dot(up, eye);
    view[3][2] = glm::dot(forward, eye);
    return view;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * Vec4(world, 1.0f);
    const float depth = glm::dot(world - GetSceneObject().Position(), GetSceneObject().Forward());
    // With this projection w is the distance ahead, zero for a point level with the eye, where the
    // division below would give infinities or NaN.
    if (clip.w == 0.0f) {
        return Vec3(screenSize * 0.5f, depth);
    }
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // y is flipped: on a screen 1080 high, ndcY 1 gives 0 and ndcY −1 gives 1080.
    return Vec3((ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, depth);
}

void Camera::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void Camera::OnDisable() {
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

}  // namespace tw
