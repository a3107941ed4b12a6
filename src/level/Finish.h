#pragma once
// The finish line of a level.

#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A marker: its scene object's world z is the finish line.
class Finish final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);
};

}  // namespace tw
