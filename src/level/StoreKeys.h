#pragma once
// Every key the game keeps in the progress store.

namespace tw::StoreKeys {

/// Index of the level to play, from 0; the player sees it plus one.
inline constexpr const char* SELECT_LEVEL = "SelectLevel";
/// Highest level index that may be chosen in the menu.
inline constexpr const char* UNLOCKED_LEVELS = "UnLockedLevels";
/// Read at start-up; its value plus one numbers every level.
inline constexpr const char* CURRENT_LEVEL = "CurrentLevel";
/// Read at start-up; the first level load replaces it.
inline constexpr const char* CURRENT_LVL_IND = "CurrentLvlInd";
/// 1 once the player has acknowledged the tutorial.
inline constexpr const char* TUTORIAL_IS_SHOWN = "TutorialIsShown";
/// The player's gem total.
inline constexpr const char* GEMS_AMOUNT = "GemsAmount";
/// The menu's sound switch: 1 on, 0 off.
inline constexpr const char* SOUND_STATE = "SoundState";

}  // namespace tw::StoreKeys
