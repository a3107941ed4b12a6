#pragma once
// The splash screen's timer.

#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// Shows the splash scene for two seconds from its first frame, then loads the main menu.
class Splash_start final : public Behaviour {
public:
    static constexpr float SPLASH_SECONDS = 2.0f;
    static void Reflect(TypeRegistry& registry);

protected:
    void Start() override;

private:
    void Go();
};

}  // namespace tw
