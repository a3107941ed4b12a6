/*
 * Turns its object a little each frame, scaled by frame time so that the speed does not depend on
 * the frame rate: at 50 degrees per second, a 0.02 s frame turns it 1 degree.
 */
#include "cosmetics/RotationScript.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tw {

void RotationScript::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<RotationScript>("RotationScript")
        .Field("rotationAxis", &RotationScript::rotationAxis)
        .Field("rotationSpeed", &RotationScript::rotationSpeed);
}

void RotationScript::Update() {
    Vec3 axis;
    switch (rotationAxis) {
        case RotationAxis::X:
            axis = Vec3(1.0f, 0.0f, 0.0f);
            break;
        case RotationAxis::Y:
            axis = Vec3(0.0f, 1.0f, 0.0f);
            break;
        case RotationAxis::Z:
            axis = Vec3(0.0f, 0.0f, 1.0f);
            break;
        default:
            // The enum's type can hold numbers outside 0 to 2, and those have no axis to turn
            // about.
            return;
    }
    GetSceneObject().RotateLocal(axis, rotationSpeed * Time::DeltaTime());
}

}  // namespace tw
