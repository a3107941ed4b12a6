#pragma once
// The little crowd that runs across the splash and the menu.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <vector>

namespace tw {

class TypeRegistry;

/// Moves every child of its object sideways at `_speed` pixels a second, bobbing as if running, and
/// brings a child that leaves the band of `_width` pixels back in at the other side: a crowd that
/// runs past for as long as the screen shows.
class MarchingCrowd final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    float _speed = 90.0f;
    float _width = 640.0f;
    float _bobHeight = 8.0f;
    float _stepsPerSecond = 3.0f;

    std::vector<Vec3> _restPositions;
    float _travelled = 0.0f;
    float _time = 0.0f;
};

}  // namespace tw
