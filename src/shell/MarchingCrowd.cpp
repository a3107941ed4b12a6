/*
 * Places each child afresh every frame from the position it had in Start plus one shared distance
 * travelled, so rounding errors do not pile up in the children. Start has to record those rest
 * positions before Update can move anything.
 */
#include "shell/MarchingCrowd.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <cmath>

namespace {
constexpr float TWO_PI = 6.28318530718f;
}

namespace tw {

void MarchingCrowd::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<MarchingCrowd>("MarchingCrowd")
        .Field("_speed", &MarchingCrowd::_speed)
        .Field("_width", &MarchingCrowd::_width)
        .Min(1.0)
        .Field("_bobHeight", &MarchingCrowd::_bobHeight)
        .Field("_stepsPerSecond", &MarchingCrowd::_stepsPerSecond);
}

void MarchingCrowd::Start() {
    const SceneObject& object = GetSceneObject();
    _restPositions.clear();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        _restPositions.push_back(object.Child(i)->LocalPosition());
    }
}

void MarchingCrowd::Update() {
    const float dt = Time::DeltaTime();
    _time += dt;
    _travelled = std::fmod(_travelled + _speed * dt, _width);
    const SceneObject& object = GetSceneObject();
    const float half = _width * 0.5f;
    // Children added after Start have no rest position and are left alone.
    for (std::size_t i = 0; i < object.ChildCount() && i < _restPositions.size(); ++i) {
        const Vec3& rest = _restPositions[i];
        // With a width of 640, a child resting at 300 after 50 travelled gives 300 + 50 + 320 =
        // 670, which wraps to 30 and lands at -290. fmod keeps the sign of its input, so a
        // negative remainder gets one width added.
        float x = std::fmod(rest.x + _travelled + half, _width);
        x = (x < 0.0f ? x + _width : x) - half;
        // Neighbours step out of phase, as a crowd's feet do.
        const float phase = _time * _stepsPerSecond * TWO_PI + static_cast<float>(i) * 1.7f;
        const float bob = std::fabs(std::sin(phase)) * _bobHeight;
        object.Child(i)->SetLocalPosition(Vec3(x, rest.y + bob, rest.z));
    }
}

}  // namespace tw
