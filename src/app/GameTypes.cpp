/*
 * Fills the global TypeRegistry with the engine's types and then the game's, handing the same
 * registry to the Reflect of one class after another. GameSession calls this first in its
 * constructor, ahead of the engine and the first scene, so the types that data files name are
 * known before one is loaded. The work sits in the initialiser of a local static: the first call
 * fills the table and later calls change nothing.
 */
#include "app/GameTypes.h"

#include "core/BossData.h"
#include "core/GameCore.h"
#include "core/GameData.h"
#include "cosmetics/AnimatorAutoDisabler.h"
#include "cosmetics/AnimatorLockRelease.h"
#include "cosmetics/BlendShapeAnimator.h"
#include "cosmetics/FaceMood.h"
#include "cosmetics/FacePicker.h"
#include "cosmetics/RotationScript.h"
#include "cosmetics/TriggerZone.h"
#include "crowd/CharacterSwitchZone.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "fight/Boss.h"
#include "fight/BossHpLabel.h"
#include "freeroam/CharacterMover.h"
#include "freeroam/MovePlayerInput.h"
#include "freeroam/Onlooker.h"
#include "freeroam/StandingCrowd.h"
#include "freeroam/ThirdPersonCamera.h"
#include "level/DeathObstacle.h"
#include "level/Finish.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/EngineTypes.h"
#include "presentation/CameraController.h"
#include "presentation/FxSpawner.h"
#include "presentation/GemCounter.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"
#include "shell/BGMusic.h"
#include "shell/DonotDestroy.h"
#include "shell/GameManager.h"
#include "shell/LevelButtonFace.h"
#include "shell/Main_start.h"
#include "shell/MarchingCrowd.h"
#include "shell/MusicButtons.h"
#include "shell/SceneButton.h"
#include "shell/SoundSwitch.h"
#include "shell/Splash_start.h"

namespace tw {

void RegisterAllTypes() {
    // The language runs this initialiser once, even when several threads call at the same time:
    // the others wait until it is done. An exception from a Reflect would leave the static unset,
    // and the next call would start the list again from the top.
    static const bool registered = [] {
        TypeRegistry& registry = TypeRegistry::Global();
        RegisterEngineTypes(registry);
        // A new game type that data files are to name needs its line in this list and its header
        // above.
        GameData::Reflect(registry);
        BossData::Reflect(registry);
        GameCore::Reflect(registry);
        Man::Reflect(registry);
        Crowd::Reflect(registry);
        MenCountLabel::Reflect(registry);
        CharacterSwitchZone::Reflect(registry);
        Level::Reflect(registry);
        Finish::Reflect(registry);
        Gates::Reflect(registry);
        DeathObstacle::Reflect(registry);
        Boss::Reflect(registry);
        BossHpLabel::Reflect(registry);
        UIMessageController::Reflect(registry);
        UIMessage::Reflect(registry);
        GemCounter::Reflect(registry);
        CameraController::Reflect(registry);
        FxSpawner::Reflect(registry);
        Splash_start::Reflect(registry);
        Main_start::Reflect(registry);
        GameManager::Reflect(registry);
        BGMusic::Reflect(registry);
        MusicButtons::Reflect(registry);
        DonotDestroy::Reflect(registry);
        SoundSwitch::Reflect(registry);
        LevelButtonFace::Reflect(registry);
        MarchingCrowd::Reflect(registry);
        SceneButton::Reflect(registry);
        AnimatorAutoDisabler::Reflect(registry);
        AnimatorLockRelease::Reflect(registry);
        TriggerZone::Reflect(registry);
        FacePicker::Reflect(registry);
        FaceMood::Reflect(registry);
        BlendShapeAnimator::Reflect(registry);
        RotationScript::Reflect(registry);
        CharacterMover::Reflect(registry);
        ThirdPersonCamera::Reflect(registry);
        MovePlayerInput::Reflect(registry);
        StandingCrowd::Reflect(registry);
        Onlooker::Reflect(registry);
        // The value itself says nothing: the static needs something to hold, and the cast to void
        // below keeps the compiler from warning that it is unread.
        return true;
    }();
    (void)registered;
}

}  // namespace tw
