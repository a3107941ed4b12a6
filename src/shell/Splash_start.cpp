/*
 * Schedules a single delayed request for the main menu scene; no input is read here, so no key or
 * tap shortens the wait.
 */
#include "shell/Splash_start.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "shell/SceneNames.h"

namespace tw {

void Splash_start::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Splash_start>("Splash_start");
}

void Splash_start::Start() {
    Invoke([this] { Go(); }, SPLASH_SECONDS);
}

void Splash_start::Go() {
    Engine::Current().RequestSceneLoad(SceneNames::MAIN_MENU);
}

}  // namespace tw
