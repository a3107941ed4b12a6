#pragma once
// Spins its object about one of the object's own axes.

#include "platform/scene/Behaviour.h"

#include <cstdint>

namespace tw {

class TypeRegistry;

/// Turns its scene object by `rotationSpeed` degrees per second of game time about its own right (X),
/// up (Y) or forward (Z) axis; any other axis value turns nothing.
class RotationScript final : public Behaviour {
public:
    enum class RotationAxis : std::int32_t { X = 0, Y = 1, Z = 2 };

    static void Reflect(TypeRegistry& registry);

    RotationAxis rotationAxis = RotationAxis::Y;
    float rotationSpeed = 50.0f;

protected:
    void Update() override;
};

}  // namespace tw
