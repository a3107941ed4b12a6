#pragma once
// The scenes of the game, by the names their files carry.

namespace tw::SceneNames {

inline constexpr const char* SPLASH = "Splash";
inline constexpr const char* MAIN_MENU = "Main_Menu";
inline constexpr const char* GAMEPLAY = "CoreScene_Demo";

}  // namespace tw::SceneNames
